/*
 * Turns table rows into records for enemies, characters, scene objects and hero growth, and stores
 * them by id. Each loader shares one CellReader across its rows, builds a record per row with the
 * matching read function and moves it into the store's map. The first three then walk the levels
 * already loaded and look up each spawn's id in the map just filled. Unknown references and
 * duplicate ids are only logged, so loading goes on. Levels and buffs have to be in the store
 * before these loaders run, or the checks tell nothing useful.
 */
#include "data/unit_data.h"

#include "data/buff_data.h"
#include "data/level_data.h"
#include "data/record_columns.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/value.h"
#include "util/utils.h"

namespace zib {

namespace record {

namespace {

int bitsAt(CellReader& c, const eng::ValueMap& row, std::string_view column) {
    int bits = 0;
    // Flags are written as text, so the cell is read as text and then parsed; bits starts at 0 so
    // that it holds a defined value whatever the parser does with an empty cell.
    getBitfiledValue(c.textOf(row, column), bits);
    return bits;
}

std::vector<std::string> piecesAt(CellReader& c, const eng::ValueMap& row,
                                  std::string_view column) {
    std::vector<std::string> out;
    strsplit(c.textOf(row, column), '|', out);
    return out;
}

}  // namespace

MobData readMob(CellReader& c, const eng::ValueMap& row) {
    // Columns overwrite the defaults, so an absent "scale" gives 0, not 1. fixedFactor and skin
    // are not read here and keep 1.0 and -1.
    MobData m;
    m.name = c.textOf(row, "name");
    m.iconName = c.textOf(row, "icon");
    // Needs iconName from the line before. "wolf" becomes "Icon/wolf.png"; without the test an
    // absent icon would become "Icon/.png", which is not empty and so looks like a real path.
    if (!m.iconName.empty()) m.icon = "Icon/" + m.iconName + ".png";
    m.id = c.intOf(row, "id");
    m.flags = bitsAt(c, row, "flags");
    m.templateID = c.intOf(row, "templateID");
    m.walkSpeed = c.intOf(row, "walkSpeed");
    m.HP = c.intOf(row, "HP");
    m.ATK = c.intOf(row, "ATK");
    m.DEF = c.intOf(row, "DEF");
    m.level = c.intOf(row, "level");
    m.avatar = c.textOf(row, "avatar");
    m.canNotFall = c.intOf(row, "canNotFall");
    m.scale = c.floatOf(row, "scale");
    m.iceScale = c.floatOf(row, "iceScale");
    m.fireScale = c.floatOf(row, "fireScale");
    m.poisonScale = c.floatOf(row, "poisonScale");
    m.hitScale = c.floatOf(row, "hitScale");
    m.weapon = c.textOf(row, "weapon");
    m.walk = c.textOf(row, "walk");
    m.skillId = c.textOf(row, "skillId");
    m.skillId2 = c.textOf(row, "skillId2");
    m.skillId3 = c.textOf(row, "skillId3");
    m.exp = c.intOf(row, "exp");
    m.lottoId = c.intOf(row, "lottoId");
    m.breakIronScale = c.floatOf(row, "breakIronScale");
    m.ironBody = isOne(c, row, "ironBody");
    m.ironBodyValue = c.intOf(row, "ironBodyValue");
    m.lottoId1 = c.intOf(row, "lottoId1");
    m.lottoProb1 = c.intOf(row, "lottoProb1");
    m.lottoId2 = c.intOf(row, "lottoId2");
    m.lottoProb2 = c.intOf(row, "lottoProb2");
    m.lottoId3 = c.intOf(row, "lottoId3");
    m.lottoProb3 = c.intOf(row, "lottoProb3");
    m.hitLotto = c.intOf(row, "hitLotto");
    m.beforeTime = c.intOf(row, "beforeTime");
    m.attackCd = c.intOf(row, "attackCd");
    m.paPercent = c.floatOf(row, "paPercent");
    m.attackMode = c.intOf(row, "attackMode");
    m.buffId = c.intOf(row, "buffId");
    m.buffOff = c.floatOf(row, "buffOff");
    m.sType = c.intOf(row, "sType");
    m.patrol = c.intOf(row, "patrol");
    m.fly = isOne(c, row, "fly");
    m.templateParams = piecesAt(c, row, "templateParams");
    m.templateParams2 = piecesAt(c, row, "templateParams2");
    return m;
}

NpcData readNpc(CellReader& c, const eng::ValueMap& row) {
    NpcData n;
    n.id = c.intOf(row, "id");
    n.name = c.textOf(row, "name");
    n.avatar = c.textOf(row, "avatar");
    n.avatarParams = c.textOf(row, "avatarParams");
    n.isTouch = c.intOf(row, "isTouch");
    n.res = c.textOf(row, "res");
    n.btnRes = c.textOf(row, "btnRes");
    n.type = c.intOf(row, "type");
    n.condition = c.intOf(row, "condition");
    n.conditionParams = c.textOf(row, "conditionParams");
    n.interaction = c.intOf(row, "interaction");
    n.interactionParams = c.textOf(row, "interactionParams");
    n.idleAni = c.textOf(row, "idleAni");
    n.scale = c.floatOf(row, "scale");
    const std::vector<std::string> pos = piecesAt(c, row, "pos");
    // Each index is guarded by the number of pieces: "120|45" gives 120 and 45, while "120" sets
    // posX alone and posY keeps its 0. Pieces past the second are ignored.
    if (pos.size() > 0) n.posX = to_int(pos[0]);
    if (pos.size() > 1) n.posY = to_int(pos[1]);
    // Only a button needs the place; a button NPC without one shows it at
    // the missing coordinate's 0.
    if (n.isTouch == 1 && pos.size() < 2)
        ENG_LOGW("zib", "NpcData: NPC %d's \"pos\" is not \"x|y\"; 0 for what is missing", n.id);
    n.shadow = c.intOf(row, "shadow");
    n.isUnique = c.intOf(row, "isUnique");
    n.isStatic = isOne(c, row, "isStatic");
    return n;
}

ReactorData readReactor(CellReader& c, const eng::ValueMap& row) {
    ReactorData r;
    r.id = c.intOf(row, "id");
    r.type = c.intOf(row, "type");
    r.subtype = c.intOf(row, "subtype");
    r.flags = bitsAt(c, row, "flags");
    r.toughness = c.intOf(row, "toughness");
    r.sprite = c.textOf(row, "sprite");
    // This and lottoPer stay text, whereas readMob reads its lottoId as a number.
    r.lottoId = c.textOf(row, "lottoId");
    r.lottoPer = c.textOf(row, "lottoPer");
    r.stateNum = c.intOf(row, "stateNum");
    r.initState = c.intOf(row, "initState");
    r.skillId = c.intOf(row, "skillId");
    r.particle = c.textOf(row, "particle");
    return r;
}

CharProp readCharProp(CellReader& c, const eng::ValueMap& row) {
    CharProp p;
    p.id = c.intOf(row, "id");
    p.sp = c.intOf(row, "sp");
    p.prop.atk = c.intOf(row, "atk");
    p.prop.def = c.intOf(row, "def");
    // Column and field names differ here: "hp" fills maxHp, and "crit" below fills crtRate.
    p.prop.maxHp = c.intOf(row, "hp");
    p.prop.crtRate = c.intOf(row, "crit");
    p.prop.lidao = c.intOf(row, "lidao");
    p.prop.naili = c.intOf(row, "naili");
    p.prop.tizhi = c.intOf(row, "tizhi");
    p.prop.huixin = c.intOf(row, "huixin");
    return p;
}

}  // namespace record

// --- Loaders of the content store -------------------------------------------
// The scenes were loaded before these tables, so each loader also names the
// scene entries that refer to a kind its table lacks; the battle world skips
// such an entry.

void ResourceManager::loadMobData() {
    CellReader c("MobData");
    const eng::ValueMap& table = TemplateReader(*this).getTemplateByFileName("MobData");
    record::forEachRow(table, c, [&](const eng::ValueMap& row) {
        MobData mob = record::readMob(c, row);
        // Copied out because mob is moved from below, while the duplicate message still needs the
        // id.
        const int id = mob.id;
        // 0 means no buff. An unknown buff is only reported: the mob is stored with its buffId
        // unchanged.
        if (mob.buffId != 0 && !getBuffData(mob.buffId))
            ENG_LOGW("zib", "MobData: mob %d names unknown buff %d", id, mob.buffId);
        // insert returns false when the id is taken, and the record just built is dropped.
        if (!mobs_.insert(id, makeRecord<MobData>(std::move(mob))))
            ENG_LOGW("zib", "MobData: mob %d twice; the first stays", id);
    });
    // Runs after the last row, since a spawn may name a mob from any row; a check made between
    // rows would report mobs that merely come later in the table.
    for (const auto& [levelId, level] : levels_) {
        for (const auto& [sceneId, scene] : level->scenes) {
            // Copies: clang before 16 cannot capture structured bindings.
            auto check = [&, levelId = levelId, sceneId = sceneId](const SpawnMob& spawn) {
                if (!getMobData(spawn.mobId))
                    ENG_LOGW("zib", "level %d scene %d spawns unknown mob %d", levelId, sceneId,
                             spawn.mobId);
            };
            // Waves are lists of spawns, special mobs one flat list. Reports are per spawn, so an
            // unknown mob placed three times gives three log lines.
            for (const auto& wave : scene.waves)
                for (const SpawnMob& spawn : wave) check(spawn);
            for (const SpawnMob& spawn : scene.specialMobs) check(spawn);
        }
    }
}

void ResourceManager::loadNpcData() {
    CellReader c("NpcData");
    const eng::ValueMap& table = TemplateReader(*this).getTemplateByFileName("NpcData");
    record::forEachRow(table, c, [&](const eng::ValueMap& row) {
        NpcData npc = record::readNpc(c, row);
        const int id = npc.id;
        if (!npcs_.insert(id, makeRecord<NpcData>(std::move(npc))))
            ENG_LOGW("zib", "NpcData: character %d twice; the first stays", id);
    });
    for (const auto& [levelId, level] : levels_) {
        for (const auto& [sceneId, scene] : level->scenes) {
            // Pointers let one loop walk both lists without copying them; braces around the lists
            // themselves would copy each one.
            for (const auto* list : {&scene.npc, &scene.npc1}) {
                for (const SpawnNpc& spawn : *list) {
                    if (!getNpcData(spawn.npcId))
                        ENG_LOGW("zib", "level %d scene %d places unknown character %d", levelId,
                                 sceneId, spawn.npcId);
                }
            }
        }
    }
}

void ResourceManager::loadReactorData() {
    CellReader c("ReactorData");
    const eng::ValueMap& table = TemplateReader(*this).getTemplateByFileName("ReactorData");
    record::forEachRow(table, c, [&](const eng::ValueMap& row) {
        // An absent or unreadable id also reads as 0, so such rows end here, before a record is
        // built, and cannot collide under key 0.
        if (c.intOf(row, DATA_ID) == 0) return;
        ReactorData reactor = record::readReactor(c, row);
        const int id = reactor.id;
        if (!reactors_.insert(id, makeRecord<ReactorData>(std::move(reactor))))
            ENG_LOGW("zib", "ReactorData: object %d twice; the first stays", id);
    });
    for (const auto& [levelId, level] : levels_) {
        for (const auto& [sceneId, scene] : level->scenes) {
            for (const SpawnReactor& spawn : scene.reactors) {
                // The spawn stays in the scene's list, so whoever places it must expect
                // getReactorData to find nothing.
                if (!getReactorData(spawn.reactorId))
                    ENG_LOGW("zib", "level %d scene %d places unknown object %d", levelId, sceneId,
                             spawn.reactorId);
            }
        }
    }
}

void ResourceManager::loadCharProp() {
    CellReader c("CharPropData");
    const eng::ValueMap& table = TemplateReader(*this).getTemplateByFileName("CharPropData");
    record::forEachRow(table, c, [&](const eng::ValueMap& row) {
        // Rows whose id is 0, absent or unreadable are skipped here too, so no growth is stored
        // for level 0.
        if (c.intOf(row, DATA_ID) == 0) return;
        CharProp prop = record::readCharProp(c, row);
        const int id = prop.id;
        // Records are keyed by hero level: the row with id 12 is level 12's growth, and a second
        // row 12 is dropped. No pass over the scenes follows, unlike in the three loaders above.
        if (!charProps_.insert(id, makeRecord<CharProp>(std::move(prop))))
            ENG_LOGW("zib", "CharPropData: level %d twice; the first stays", id);
    });
}

}  // namespace zib
