#pragma once
// Plain records that the document writers of zib::DataCenter take: what a
// manager hands over to be stored, field for field as the documents hold it.
// The managers fill them from their own objects.
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zib {

// One achievement's progress ("G_Achieve" "achieveRecords").
struct AchieveRecord {
    int id = 0;
    int value = 0;
    int target = 0;
    int reward = 0;
};

// One chivalry quest ("G_Justice" "records"); rewards holds the taken reward
// indexes 1 to 3.
struct JusticeRecord {
    int id = 0;
    int level = 0;
    std::set<int> rewards;
};

struct PetTalentRecord {
    int type = 0;
    int value = 0;
};

// One owned pet ("G_Pet" "slots").
struct PetSlotRecord {
    int id = 0;
    int state = 0;
    int level = 0;
    int tempId = 0;
    double grow = 0.0;
    int atk = 0;
    int def = 0;
    int maxHp = 0;
    int crit = 0;
    int fightPos = 0;
    int discoverChapterId = 0;
    std::vector<PetTalentRecord> petTalents;
};

// One pet expedition ("G_Pet" "discoverMap").
struct PetDiscoverRecord {
    int chapterId = 0;
    int64_t discoverTime = 0;
    int result = 0;
    bool isDiscovering = false;
    std::vector<int> petIds;
};

// One bagua piece: its id and its six property texts ("type|value|color").
struct BaguaPieceRecord {
    int id = 0;
    std::array<std::string, 6> props{"0|0|0", "0|0|0", "0|0|0", "0|0|0", "0|0|0", "0|0|0"};
};

struct FishingRodRecord {
    int id = 0;
    int tempId = 0;
};

struct BaitRecord {
    int tempId = 0;
    int num = 0;
};

// One magic weapon ("MagicWeapon" "records"[id]).
struct MagicWeaponRecord {
    int level = 0;
    int exp = 0;
    int color = 0;
    int time = 0;
};

// One open purchase order ("G_IAPOrder" "orders").
struct IAPOrderRecord {
    std::string orderNO;
    std::string shopID;
    std::string payCode;
};

// A gem set into an equipment's gem slot.
struct SetGemRecord {
    int id = 0;
    int level = 0;
    int exp = 0;
};

// What an equipment item stores besides its id and count: the skill id of
// each skill slot (0 for none), the gem of each gem slot, and whether its
// skills were rolled.
struct EquipDataRecord {
    std::vector<int> skills;
    std::vector<std::optional<SetGemRecord>> gems;
    bool initialised = false;
};

struct GemDataRecord {
    int level = 0;
    int exp = 0;
};

// One filled bag slot: an item and its count, with the equipment or gem data
// of those kinds.
struct BagItemRecord {
    int id = 0;
    int num = 0;
    std::optional<EquipDataRecord> equipData;
    std::optional<GemDataRecord> diamondData;
};

// One of the six worn-equipment positions: its strengthening level and the
// equipment worn there, if any.
struct EquipSlotRecord {
    int level = 1;
    std::optional<BagItemRecord> item;
};

// One of the four cells of the magic-item bar.
struct MagicSlotRecord {
    int id = 0;
    int num = 0;
};

// One NPC blessing bought by the hero.
struct NpcBuffRecord {
    int id = 0;
    // Unix seconds.
    int64_t time = 0;
};

// One offer of the mystery shop.
struct MysteryShopOfferRecord {
    int id = 0;
    int buy = 0;
};

// One mail.
struct MailRecord {
    int uid = 0;
    std::string from;
    std::string title;
    std::string content;
    std::string props;
    int time = 0;
    bool readed = false;
    bool get = false;
};

}  // namespace zib
