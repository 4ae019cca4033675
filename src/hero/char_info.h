#pragma once
// The profile of the selected hero: identity, level and experience, the four
// allotted property points, the final properties the hero fights with,
// learned and equipped skills, passive-skill bonuses, weapon and fashion, the
// rank-top list, a revive position and a saved return point. Built from the
// hero's documents (prefix + "Base", prefix + "Skill") of the open archive;
// every change is written back into them at once and reaches the file at the
// save database's next flush (some changes flush themselves, as noted).
//
// The hero's base properties and skill points come from the "CharPropData"
// row of the hero's level (or of the highest level below it that has a row):
// that table holds one growth row per hero level, keyed from 1, so the row of
// the current level is the job's base at that level.
//
// Made by the account state when a hero is selected (it keeps a reference),
// pointed to by GameContext::charInfo. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/prop_data.h"
#include "engine/base/ref.h"

namespace zib {

class CharRecords;
class Player;
struct SkillData;

// A saved return point: the hero's position, the level to return to and the
// panel to reopen there (0 for none).
struct CharMemento {
    float x = 0.0f;
    float y = 0.0f;
    int levelId = 0;
    int panelId = 0;
};

class CharInfo : public eng::Ref {
public:
    static constexpr int MAX_LEVEL = 100;
    static constexpr int RANK_TOP_SIZE = 20;
    static constexpr int EQUIP_SKILL_SLOTS = 3;
    static constexpr int MISSING_LEVEL_EXP = 2147483647;
    // Achievement kinds the profile feeds: the hero's level, skills known.
    static constexpr int ACHIEVE_LEVEL = 1;
    static constexpr int ACHIEVE_SKILLS = 2;
    static constexpr int REASON_SKILL_GOLD = 1106;
    static constexpr int REASON_SKILL_CASH = 105;

    struct SkillInfo {
        int id = 0;
        int lv = 0;
    };
    struct PassiveSkill {
        int option = 0;
        float value = 0.0f;
    };

    // Autoreleased; null when init fails. The archive must be open with the
    // job's documents loaded (DataCenter::initSelectedChar).
    static CharInfo* create(int job);
    virtual bool init(int job);
    virtual int getNetTimeOfDay() const { return netTimeOfDay; }
    virtual void setNetTimeOfDay(int value) { netTimeOfDay = value; }

    // The selected hero's start: archive preferences "Job" and "CID", the
    // hero's managers, the award records, then updateProp with gain shown.
    void initSelected();
    // Autoreleased: a copy with only job, isActived and level, never stored
    // nor levelled (the tutorial battle).
    CharInfo* genFakeCharInfo() const;

    // The hero unit of the running battle (not owned): set by the battle
    // world at battle start, cleared when the battle world goes or the scene
    // changes; null outside a battle.
    Player* player = nullptr;

    // --- Identity -----------------------------------------------------------
    int cid() const { return cid_; }
    const std::string& cname() const { return cname_; }
    int getJob() const { return job; }
    int getIsActived() const { return isActived; }
    bool isFakeInfo() const { return isFake; }
    int weaponId() const { return job == 2 ? weaponIdJob2 : weaponIdJob0; }
    int fashionId() const { return job == 2 ? fashionIdJob2 : fashionIdJob0; }
    std::string getAvatarName() const { return job == 2 ? "player2" : "warriornew"; }
    // Only while cid is 0: sets it, the preference "CID", "cid", then flushes.
    void setCid(int id);
    // Only while the name is empty: sets it, "cname", then flushes.
    void setCname(const std::string& name);
    // Stores "weaponId" and the preference "Weapon" + job (job 1 keeps no id).
    void setWeaponId(int id);
    // Entry n (from 1) of the rank-top list, 0 past its end.
    int rankTop(int n) const;
    // Keeps a lower (better) stored rank; ranks <= 0 and n outside 1..20 are
    // ignored; a change is stored and flushed.
    void setRankTop(int n, int rank);

    // --- Properties ---------------------------------------------------------
    const PropData& getFinalProps() const { return finalProps; }
    const PropData& getOwnProps() const { return ownProps; }
    const PropData& getAddedProps() const { return addedProps; }
    int atk() const { return finalProps.atk; }
    int def() const { return finalProps.def; }
    int maxHp() const { return finalProps.maxHp; }
    int crtRate() const { return finalProps.crtRate; }
    int power() const { return finalProps.power; }
    int maxSp() const { return maxSp_; }
    int getLastPower() const { return lastPower; }
    int getMaxPower() const { return maxPower; }
    int getPointsSpent() const { return pointsSpent; }
    // Recomputes finalProps from every source (a fake profile is left as it
    // is); with showGain the power roll from the previous power.
    void updateProp(bool showGain);
    // Adds to the bonuses of play (not stored); false for an empty key.
    bool addOtherProp(const std::string& key, int value, bool recompute);
    bool addOtherProp(int index, int value, bool recompute);
    // Adds to the stored own properties (never below 0), optionally stores
    // the member as digits, then recomputes with gain shown.
    void setAddProp(const std::string& key, int value, bool save);
    // "point" of "ProfData" at the level (clamped to 1..100), 0 without a row.
    int getLevelAddPoint(int level) const;
    int getRemainingPoints() const { return getLevelAddPoint(level) - pointsSpent; }

    // --- Level and experience -----------------------------------------------
    int getLevel() const { return level; }
    int getExp() const { return exp; }
    int getLevelExp() const { return levelExp; }
    // "exp" of "ProfData" at the level (clamped to 1..100); 2147483647
    // without a row, so a missing row stops levelling.
    int getLevelMaxExp(int level) const;
    void setLevel(int level, bool save);
    // Gains experience, rising as many levels as it covers (the level is
    // stored once); "exp" is stored on every call.
    void addExp(int amount, bool show);
    // Stores the level: preference "CharLevel" + job and "level".
    void updateLevel();

    // --- Skills -------------------------------------------------------------
    const SkillInfo* getSkillInfo(int skillId) const;
    const SkillInfo* getSkillInfoByBookId(int bookId) const;
    int getSkillLv(int skillId) const;
    const std::map<int, SkillInfo>& getSkills() const { return skills; }
    // True when learned already; false when the content has no such skill;
    // otherwise registers its passive part, learns it at level 1, stores it.
    bool learnSkill(int skillId);
    // Raises a learned skill (and its book's paired skill) one level, or to
    // the book's maximum; with pay, the cost row's gold and diamonds are
    // both checked before either is paid. False, nothing paid, when it cannot.
    bool upgradeSkill(int skillId, bool pay, bool toMax);
    bool equipSkill(int slot, int skillId);
    // Puts the skill into the lowest empty slot; true when equipped already,
    // false (nothing changed) with three full slots.
    bool autoEquipSkill(int skillId);
    int getEquipSkillId(int slot) const;
    int getSkillEquipIdx(int skillId) const;
    int getSkillJobId(int skillId) const { return skillId + job * 100; }

    // --- Passive skills -----------------------------------------------------
    void setPassiveSkill(const SkillData* skill);
    void setPassiveSkill(int skillId);
    // The record's "type" when 3 to 9, else 0 (also for null).
    static int getPassiveSkillType(const SkillData* skill);
    // 0 without an entry; type 7 only with its chance (a draw of 1..100 not
    // above the option); type 8 only from the option's combo count.
    float getPassiveSkillValue(int type, int number) const;
    // Type 8 at the combo count, plus type 6 while airborne.
    float getPassiveSkillAttackPct(int comboCount, bool onGround) const;
    const std::map<int, PassiveSkill>& getPassiveSkills() const { return passiveSkills; }

    // The skills the package loader preloads for a battle, in order.
    std::vector<int> getBattleSkillIdList() const;
    // Whether id is one of the '|'-separated parts of "G_ForgeSkill"
    // "skillList" (whole parts, so "10" does not match "1001").
    bool hasForgeSkill(const std::string& id) const;

    // --- Revive position and return point -----------------------------------
    void setRevivePos(float x, float y) { revivePos = {x, y}; }
    void resetRevivePos() { revivePos = {-1.0f, -1.0f}; }
    bool hasRevivePos() const { return revivePos.first != -1.0f && revivePos.second != -1.0f; }
    std::pair<float, float> getRevivePos() const { return revivePos; }
    // The profile owns the memento; the previous one is dropped.
    void saveMemento(const CharMemento& memento);
    void deleteMemento() { memento.reset(); }
    const CharMemento* getMemento() const { return memento.get(); }

    // The hero records; null for a fake profile or before init.
    CharRecords* getRecords() const { return records.get(); }

    CharInfo();
    ~CharInfo() override;

private:
    void initCharSkill();
    void storeBaseText(const char* name, int value);
    void storeRankTop();
    void setArchivePref(const std::string& name, int value);
    // The hero's growth row at the current level, as a property set.
    PropData baseProps() const;

    PropData finalProps;
    PropData ownProps;
    PropData addedProps;
    int netTimeOfDay = 0;
    std::map<int, PassiveSkill> passiveSkills;
    std::map<int, SkillInfo> skills;
    std::map<int, int> equipSkills;
    int cid_ = 0;
    std::vector<int> rankTopList;
    std::string cname_;
    int job = 0;
    int isActived = 0;
    int level = 1;
    int levelExp = 0;
    int exp = 0;
    int maxSp_ = 0;
    bool isFake = false;
    int lastPower = 0;
    int maxPower = 0;
    int pointsSpent = 0;
    int weaponIdJob0 = 0;
    int weaponIdJob2 = 0;
    int fashionIdJob0 = 1;
    int fashionIdJob2 = 0;
    std::pair<float, float> revivePos{-1.0f, -1.0f};
    std::unique_ptr<CharMemento> memento;
    std::unique_ptr<CharRecords> records;
};

}  // namespace zib
