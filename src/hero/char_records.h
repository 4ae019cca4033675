#pragma once
// The per-hero records of five small features: the seven-day sign-in gift,
// the blessing (buff) bought from a town character, the chapter grade
// rewards, the treasure-box purchase marks and the mystery shop's nine daily
// offers. Days are server days (server time + 8 h, in whole days); every rule
// that needs the day or the server time refuses, writing nothing, while the
// server time is not known.
//
// Part of a hero profile: made with it (the profile is borrowed, never
// retained) and loaded by init. Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/value.h"

namespace zib {

class CharInfo;
class Player;

struct NpcBuffData {
    int buffId = 0;
    // Unix seconds of the purchase, server time.
    int64_t time = 0;
};

class CharRecords {
public:
    struct MysteryShopItemData {
        int id = 0;
        int bought = 0;
    };

    static constexpr int DAILY_GIFT_DAYS = 7;
    static constexpr int MYSTERY_TYPES = 9;
    static constexpr int SKILL_BOOK_TYPE = 13;
    static constexpr int TEXT_DAILY_GIFT = 125;
    static constexpr int TEXT_BAG_FULL = 533;
    static constexpr int REASON_MYSTERY_GOLD = 1118;
    static constexpr int REASON_MYSTERY_CASH = 118;
    static constexpr int REASON_MYSTERY_REFRESH = 117;
    // The level range of offers open at every progress.
    static constexpr const char* ANY_PROGRESS = "1000|9999999";

    explicit CharRecords(CharInfo* owner) : charInfo(owner) {}

    // Loads the blessing, the chapter rewards and the mystery shop.
    void init();

    // --- Sign-in gift -----------------------------------------------------------
    int getDailyGiftGotNum() const;
    bool canGetDailyGift() const;
    // Gives day n's rewards: 1, or 0 (nothing given) when there is no row n,
    // n is not above the gifts taken, the day is unknown, today's gift was
    // taken or the bag cannot take the whole gift (prompt 533).
    int getDailyGift(int day);

    // --- Town blessing ----------------------------------------------------------
    // The first purchase of each server day is free.
    bool isNpcBuffFree() const;
    bool isNpcBuffAvailable(int buffId, int64_t time) const;
    // Replaces the blessing (on the battle unit too); null without the buff's
    // record or while the server time is unknown.
    const NpcBuffData* addCharNpcBuff(int buffId);
    // Uses up today's free draw without a blessing (a free draw whose
    // blessing was turned down): false while the server day is unknown.
    bool useNpcBuffFreeDraw();
    // The record under key while it runs; an expired one is cleared (null).
    const NpcBuffData* getNpcBuffByState(int key);
    // At battle start and revival: every running blessing goes onto the
    // hero's unit with the time already run.
    void addNpcBuffsToPlayer();

    // --- Chapter rewards --------------------------------------------------------
    // Best-grade level records of the chapter over difficulties 0 to 2.
    int getChapterGradeBestNum(int chapter) const;
    bool hasGotChapterReward(int chapter, int grade) const;
    // Raises the hero's property once per chapter and grade, when the
    // chapter has the top grades the reward asks for ("good" + grade): 1,
    // else 0.
    int getChapterReward(int chapter, int grade);

    // --- Treasure boxes ---------------------------------------------------------
    bool hasTreasureBuyRecord(int boxId, bool second) const;
    // Marks the box bought and saves the mark with the bags (box 3 also the
    // bagua bag) and the price in one flush, so the goods and the mark reach
    // the file together: 1.
    int recordTreasureBuy(int boxId, bool second);

    // --- Mystery shop -----------------------------------------------------------
    // Refreshes when forced, when there are no offers or no refresh time, or
    // on a new server day: 1; else 0.
    int checkRefresh(bool force, bool useServerTime);
    // Whether a forced checkRefresh would refresh now: not on server time
    // while the server time is unknown. A caller that charges for a refresh
    // asks this before it takes the price.
    bool canRefresh(bool useServerTime) const;
    // A paid refresh: refused (0) with nothing charged while the refresh
    // cannot happen or the cash does not cover the price (the shortfall
    // prompt, the shop opened); otherwise the price is paid and the offers
    // drawn again: 1.
    int buyMysteryRefresh(int price, bool useServerTime);
    void refreshMysteryShop(bool forced, bool useServerTime);
    // Buys offer n (1-based): the price is paid, the offer marked and its
    // goods given together, or none of it (0).
    int buyMysteryShopItem(int n);
    const std::vector<MysteryShopItemData>& getMysteryItems() const { return mysteryItems; }
    uint64_t getMysteryRefreshTime() const { return mysteryRefreshTime; }

    // Offer type -> level-range text -> row ids; built once per process.
    using TypeIndex = std::map<int, std::map<std::string, std::vector<int>>>;
    static const TypeIndex& mysteryShopTypeIds() { return mysteryShopTypeIds_; }
    // Forgets the index (tests load other tables).
    static void resetMysteryShopIndex() { mysteryShopTypeIds_.clear(); }

    bool isCodeGiftOpen() const { return true; }

    const std::map<int, NpcBuffData>& getNpcBuffs() const { return npcBuffs; }

private:
    void initCharNpcBuffs();
    void initGlobalChapter();
    void initMysteryShop();
    void saveNpcBuffs();
    // Applies "reward" + grade of the chapter's row; false without one.
    bool applyChapterReward(int chapter, int grade, bool recompute);
    bool offerAllowed(const eng::ValueMap& row) const;
    // The owner's battle unit; null outside a battle.
    Player* heroUnit() const;

    CharInfo* charInfo;
    std::map<int, NpcBuffData> npcBuffs;
    std::map<std::string, int> chRewards;
    std::vector<MysteryShopItemData> mysteryItems;
    uint64_t mysteryRefreshTime = 0;

    static TypeIndex mysteryShopTypeIds_;
};

}  // namespace zib
