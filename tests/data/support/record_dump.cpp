/*
 * Writes the records of a store as indented text in a fixed order, so that two loads can be
 * compared as plain strings. dumpAll runs one function per group of tables; most of these collect
 * keys from the raw template tables and let dumpTable fetch the record for each key and print it
 * through Out. Keys come from the tables but values from the loaded records, so a row that
 * produced no record shows up as "none". The record loaders must therefore have run, with the
 * template tables still readable from the store. dumpOptions works apart from this and prints
 * namespace-level settings.
 */
#include "record_dump.h"

#include <algorithm>
#include <optional>
#include <set>
#include <sstream>

#include "data/action_data.h"
#include "data/buff_data.h"
#include "data/game_options.h"
#include "data/level_data.h"
#include "data/projectile_data.h"
#include "data/resource_manager.h"
#include "data/skill_data.h"
#include "data/template_reader.h"
#include "data/unit_data.h"
#include "engine/base/value.h"

namespace recdump {

namespace {

using namespace zib;

// Escapes line breaks, quotes and backslashes, so that a value stays on one line and its end is
// clear. A text of a, a quote and b comes out as "a\"b". Other characters, tabs and UTF-8 bytes
// among them, pass through unchanged.
std::string q(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Keeps a missing value apart from an empty one: the first gives (absent) without quotes, the
// second a pair of quotes. A text that reads (absent) is quoted and so cannot be mistaken for a
// missing value.
std::string q(const std::optional<std::string>& s) {
    return s ? q(*s) : "(absent)";
}

// std::to_string would print six decimals, turning 1.5 into 1.500000 and a tiny value such as
// 0.0000001 into 0.000000, which would hide differences between records.
std::string num(float f) {
    return eng::formatShortest(f);
}

std::string num(int i) {
    return std::to_string(i);
}

// Without this overload a bool would be promoted to int and print as 1 or 0. The three overloads
// take float, int and bool exactly; a double or size_t argument is ambiguous and has to be cast by
// the caller.
std::string num(bool b) {
    return b ? "true" : "false";
}

// Gives [1, 2] for two numbers and [] for an empty vector. Strings are quoted one by one, so a
// comma inside an element does not look like a separator: the single element a,b gives ["a,b"].
template <class T>
std::string list(const std::vector<T>& v) {
    std::string out = "[";
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) out += ", ";
        if constexpr (std::is_same_v<T, std::string>) {
            out += q(v[i]);
        } else {
            out += num(v[i]);
        }
    }
    return out + "]";
}

// Indented "name: value" lines.
class Out {
public:
    // Picks the format from the field's static type: text is quoted, numbers and bools go to num,
    // and whatever remains must be a vector that list accepts. An enum or a C string fits none of
    // these and fails to compile, so a field of a new kind cannot slip through in a wrong format.
    template <class T>
    void operator()(const char* name, const T& value) {
        indent();
        text_ << name << ": ";
        if constexpr (std::is_same_v<T, std::string> ||
                      std::is_same_v<T, std::optional<std::string>>) {
            text_ << q(value);
        } else if constexpr (std::is_arithmetic_v<T>) {
            text_ << num(value);
        } else {
            text_ << list(value);
        }
        text_ << '\n';
    }
    // Writes the line as given, without escaping. Callers have to put text from a record through q
    // first, or a line break in it would split the entry.
    void raw(const std::string& line) {
        indent();
        text_ << line << '\n';
    }
    // Prints the title at the current depth and indents what follows by one more level. The caller
    // pairs it with close(); a forgotten close() would shift the rest of the text to the right.
    void open(const std::string& title) {
        raw(title);
        ++depth_;
    }
    void close() { --depth_; }
    std::string str() const { return text_.str(); }

private:
    void indent() {
        for (int i = 0; i < depth_; ++i) text_ << "  ";
    }
    std::ostringstream text_;
    int depth_ = 0;
};

// The spawn overloads put an entry on one line, and spawns picks among them by element type. A new
// kind of entry therefore needs its own overload, declared above spawns. The delay is printed in
// seconds, as the record holds it.
std::string spawn(const SpawnMob& m) {
    return "mob " + num(m.mobId) + " at " + num(m.spawnIndex) + " after " + num(m.delay) +
           " s, facing " + num(m.facing) + ", entry " + num(m.entryType) + " " + q(m.entryName);
}

std::string spawn(const SpawnNpc& n) {
    return "npc " + num(n.npcId) + " at " + num(n.spawnIndex) + " after " + num(n.delay) +
           " s, facing " + num(n.facing) + ", rotation " + num(n.rotation);
}

std::string spawn(const SpawnReactor& r) {
    return "reactor " + num(r.reactorId) + " at " + num(r.spawnIndex) + " " + q(r.name);
}

std::string spawn(const PortalData& p) {
    return "portal " + q(p.name) + " -> scene " + num(p.targetScene) + " " + q(p.targetPortal);
}

template <class T>
void spawns(Out& o, const char* name, const std::vector<T>& list) {
    // The count is part of the title, so an empty list still leaves a line such as "portals: 0",
    // and a lost or doubled entry changes the title too.
    o.open(std::string(name) + ": " + std::to_string(list.size()));
    for (const T& e : list) o.raw(spawn(e));
    o.close();
}

// The row ids of a table, ascending, and a column's distinct values.
std::vector<int> ids(ResourceManager& store, const char* table) {
    // The ids come from the raw table, not from the loaded records, which is what lets dumpTable
    // report an id that has no record.
    return TemplateReader(store).getSortedTemplateId(table);
}

template <class T>
std::vector<T> columnValues(ResourceManager& store, const char* table, const char* column) {
    // The set drops repeats and sorts: three rows with levels 2, 1, 2 give 1, 2. The output
    // therefore does not depend on the order in which the template map yields its rows, and a key
    // shared by several rows is dumped once. Strings sort by their bytes.
    std::set<T> values;
    CellReader c(table);
    for (const auto& [key, row] : TemplateReader(store).getTemplateByFileName(table)) {
        if constexpr (std::is_same_v<T, std::string>) {
            values.insert(c.textOf(row.asValueMap(), column));
        } else {
            values.insert(c.intOf(row.asValueMap(), column));
        }
    }
    return {values.begin(), values.end()};
}

// get maps a key to a record pointer and dump writes that record's fields inside the block opened
// for it. The text follows the order of keys, so the caller has to pass them in a stable order.
template <class Get, class Dump>
std::string dumpTable(const std::vector<int>& keys, Get get, Dump dump, const char* what) {
    Out o;
    for (int id : keys) {
        auto* rec = get(id);
        // A null record becomes a line of its own and the loop goes on, so one missing record
        // neither stops the dump nor disappears from it.
        if (!rec) {
            o.raw(std::string(what) + " " + std::to_string(id) + ": none");
            continue;
        }
        o.open(std::string(what) + " " + std::to_string(id));
        dump(o, *rec);
        o.close();
    }
    return o.str();
}

void dumpScene(Out& o, const SceneData& s) {
    o("level", s.level);
    o("type", s.type);
    o("scene", s.scene);
    o("final", s.final);
    o("firstEnter", s.firstEnter);
    o("map", s.map);
    o("sp", s.sp);
    o("cardLotto0", s.cardLotto0);
    o("cardLotto1", s.cardLotto1);
    o("randomMob", s.randomMob);
    o("randomMobWave", s.randomMobWave);
    o("randomMobNum", s.randomMobNum);
    o("bgm", s.bgm);
    o("itemId", s.itemId);
    o("loop", s.loop);
    spawns(o, "portals", s.portals);
    o.open("waves: " + std::to_string(s.waves.size()));
    // The cast to int is needed because num has no overload for size_t and the call would be
    // ambiguous. The temporary behind c_str() lives until the end of the statement, which is long
    // enough, as spawns copies the name.
    for (size_t i = 0; i < s.waves.size(); ++i)
        spawns(o, ("wave " + num(int(i))).c_str(), s.waves[i]);
    o.close();
    spawns(o, "reactors", s.reactors);
    spawns(o, "npc", s.npc);
    spawns(o, "npc1", s.npc1);
    spawns(o, "specialMobs", s.specialMobs);
    o("mapConfig", s.mapConfig);
    // This value is computed from the scene and is not a field of it; printing it here records the
    // rule's result next to the fields.
    o("isFinalScene", isFinalScene(s));
}

// Several rows of levelData can belong to one level, as a level holds a map of scenes. The keys
// are therefore the distinct values of the "level" column, not the row ids, which would not match
// what getLevelData expects.
std::string dumpLevels(ResourceManager& store) {
    return dumpTable(
        columnValues<int>(store, "levelData", "level"),
        [&](int id) { return store.getLevelData(id); },
        [](Out& o, const LevelData& l) {
            o("id", l.id);
            for (const auto& [id, scene] : l.scenes) {
                o.open("scene " + num(id));
                dumpScene(o, scene);
                o.close();
            }
        },
        "level");
}

std::string dumpLevelDescs(ResourceManager& store) {
    const std::vector<int> keys = ids(store, "levelDescData");
    std::string text = dumpTable(
        keys, [&](int id) { return store.getLevelDescData(id); },
        [&](Out& o, const LevelDescData& d) {
            o("id", d.id);
            o("name", d.name);
            o("desc", d.desc);
            o("energy", d.energy);
            o("exp", d.exp);
            o("gold", d.gold);
            o("type", d.type);
            o("lottoId", d.lottoId);
            o("levelType", d.levelType);
            o("levelArg1", d.levelArg1);
            o("levelArg2", d.levelArg2);
            o("levelArg3", d.levelArg3);
            o("finishTime", d.finishTime);
            o("remainBlood", d.remainBlood);
            o("levelPower", d.levelPower);
            o("chapter", d.chapter);
            o("score", d.score);
            o("items", d.items);
            o("Lotto", d.Lotto);
            o("enemy", d.enemy);
            o("weather", d.weather);
            // These two ask the store again by id, although type and chapter stand above. The
            // repeat checks the lookup functions themselves, so a query that goes astray shows up
            // even when the record is right.
            o("getLevelType", store.getLevelType(d.id));
            o("getChapterByLevel", store.getChapterByLevel(d.id));
        },
        "levelDesc");
    // A second block after the records lists the level ids the store keeps per chapter. A chapter
    // the store does not know prints "none", while a known one without levels would print [].
    Out o;
    for (int chapter : columnValues<int>(store, "levelDescData", "chapter")) {
        const std::vector<int>* levels = store.getChapterLevelIds(chapter);
        o.raw("chapter " + num(chapter) + ": " + (levels ? list(*levels) : "none"));
    }
    return text + o.str();
}

// Keyed by the "type" column, as getLevelScoreData takes a type; rows that share one are covered
// by a single record, whose ids and score are printed together.
std::string dumpScores(ResourceManager& store) {
    return dumpTable(
        columnValues<int>(store, "ScoreData", "type"),
        [&](int id) { return store.getLevelScoreData(id); },
        [](Out& o, const LevelScoreData& s) {
            o("type", s.type);
            o("arg", s.arg);
            o("score", s.score);
            o("ids", s.ids);
        },
        "scoreOption");
}

// Grouped by level in the way dumpLevels does it, but the scenes have a shorter set of fields and
// portals as their only spawn list, so dumpScene cannot be reused.
std::string dumpRandLevels(ResourceManager& store) {
    return dumpTable(
        columnValues<int>(store, "randLevelData", "level"),
        [&](int id) { return store.getRandLevelData(id); },
        [](Out& o, const RandLevelData& l) {
            o("id", l.id);
            for (const auto& [id, s] : l.scenes) {
                o.open("scene " + num(id));
                o("level", s.level);
                o("type", s.type);
                o("scene", s.scene);
                o("final", s.final);
                o("lottoMap", s.lottoMap);
                o("bgm", s.bgm);
                o("loop", s.loop);
                o("sp", s.sp);
                spawns(o, "portals", s.portals);
                o.close();
            }
        },
        "randLevel");
}

// The fields are named by hand, here and in the other record dumps. A field added to the struct
// stays out of the text until a line is added for it, and moving a line changes the text even if
// the data is the same.
std::string dumpMobs(ResourceManager& store) {
    return dumpTable(
        ids(store, "MobData"), [&](int id) { return store.getMobData(id); },
        [](Out& o, const MobData& m) {
            o("name", m.name);
            o("icon", m.icon);
            o("iconName", m.iconName);
            o("id", m.id);
            o("flags", m.flags);
            o("templateID", m.templateID);
            o("walkSpeed", m.walkSpeed);
            o("HP", m.HP);
            o("ATK", m.ATK);
            o("DEF", m.DEF);
            o("level", m.level);
            o("avatar", m.avatar);
            o("canNotFall", m.canNotFall);
            o("scale", m.scale);
            o("iceScale", m.iceScale);
            o("fireScale", m.fireScale);
            o("poisonScale", m.poisonScale);
            o("fixedFactor", m.fixedFactor);
            o("hitScale", m.hitScale);
            o("skin", m.skin);
            o("weapon", m.weapon);
            o("walk", m.walk);
            o("skillId", m.skillId);
            o("skillId2", m.skillId2);
            o("skillId3", m.skillId3);
            o("exp", m.exp);
            o("lottoId", m.lottoId);
            o("breakIronScale", m.breakIronScale);
            o("ironBody", m.ironBody);
            o("ironBodyValue", m.ironBodyValue);
            o("lottoId1", m.lottoId1);
            o("lottoProb1", m.lottoProb1);
            o("lottoId2", m.lottoId2);
            o("lottoProb2", m.lottoProb2);
            o("lottoId3", m.lottoId3);
            o("lottoProb3", m.lottoProb3);
            o("hitLotto", m.hitLotto);
            o("beforeTime", m.beforeTime);
            o("attackCd", m.attackCd);
            o("paPercent", m.paPercent);
            o("attackMode", m.attackMode);
            o("buffId", m.buffId);
            o("buffOff", m.buffOff);
            o("sType", m.sType);
            o("patrol", m.patrol);
            o("fly", m.fly);
            o("templateParams", m.templateParams);
            o("templateParams2", m.templateParams2);
        },
        "mob");
}

// Printed under the table's row ids. The "id" line repeats the record's own id, so a record stored
// under a wrong key shows as a title and an id that differ.
std::string dumpNpcs(ResourceManager& store) {
    return dumpTable(
        ids(store, "NpcData"), [&](int id) { return store.getNpcData(id); },
        [](Out& o, const NpcData& n) {
            o("id", n.id);
            o("name", n.name);
            o("avatar", n.avatar);
            o("avatarParams", n.avatarParams);
            o("isTouch", n.isTouch);
            o("res", n.res);
            o("btnRes", n.btnRes);
            o("type", n.type);
            o("condition", n.condition);
            o("conditionParams", n.conditionParams);
            o("interaction", n.interaction);
            o("interactionParams", n.interactionParams);
            o("idleAni", n.idleAni);
            o("scale", n.scale);
            o("posX", n.posX);
            o("posY", n.posY);
            o("shadow", n.shadow);
            o("isUnique", n.isUnique);
            o("isStatic", n.isStatic);
        },
        "npc");
}

std::string dumpReactors(ResourceManager& store) {
    return dumpTable(
        ids(store, "ReactorData"), [&](int id) { return store.getReactorData(id); },
        [](Out& o, const ReactorData& r) {
            o("id", r.id);
            o("type", r.type);
            o("subtype", r.subtype);
            o("flags", r.flags);
            o("toughness", r.toughness);
            o("sprite", r.sprite);
            o("lottoId", r.lottoId);
            o("lottoPer", r.lottoPer);
            o("stateNum", r.stateNum);
            o("initState", r.initState);
            o("skillId", r.skillId);
            o("particle", r.particle);
        },
        "reactor");
}

std::string dumpCharProps(ResourceManager& store) {
    return dumpTable(
        ids(store, "CharPropData"), [&](int id) { return store.getCharProp(id); },
        [](Out& o, const CharProp& c) {
            o("id", c.id);
            o("sp", c.sp);
            // The nested prop values share one raw line; they are numbers, so nothing in them
            // needs escaping. sp stands above because it belongs to the record and not to prop.
            o.raw("prop: atk " + num(c.prop.atk) + ", def " + num(c.prop.def) + ", maxHp " +
                  num(c.prop.maxHp) + ", crtRate " + num(c.prop.crtRate) + ", power " +
                  num(c.prop.power) + ", lidao " + num(c.prop.lidao) + ", naili " +
                  num(c.prop.naili) + ", tizhi " + num(c.prop.tizhi) + ", huixin " +
                  num(c.prop.huixin));
        },
        "charProp");
}

// Prints one animation step at the depth its caller has opened, without a title of its own;
// dumpSkills supplies the step number.
void dumpStep(Out& o, const SkillAnimationData::AnimationData& s) {
    o("act", s.act);
    o("loop", s.loop);
    o("xforce", s.xforce);
    o("yforce", s.yforce);
    o("moveType", s.moveType);
    o("xmove", s.xmove);
    o("ymove", s.ymove);
    o("floated", s.floated);
    o("xoffset", s.xoffset);
    o("yoffset", s.yoffset);
    o("projectile", s.projectile);
    o("projectilex", s.projectilex);
    o("projectiley", s.projectiley);
    o("hit", s.hit);
    o("hitdir", s.hitdir);
    o("JustOne", s.JustOne);
    o("blood", s.blood);
    o("camshake", s.camshake);
    o("timeScaleDuration", s.timeScaleDuration);
    o("shakeType", s.shakeType);
    o("shakeDuration", s.shakeDuration);
    o("fricGround", s.fricGround);
    o("xforceFix", s.xforceFix);
    o("yforceFix", s.yforceFix);
    o("effStay", s.effStay);
    o("effectCount", s.effectCount);
    // Stops at effectCount, so unused slots stay out of the text. It relies on the count not
    // exceeding the size of the effects array.
    for (int m = 0; m < s.effectCount; ++m) {
        const SkillAnimationData::Effect& e = s.effects[m];
        o.raw("effect " + num(m) + ": " + q(e.eff) + " " + q(e.ani) + ", wave " + q(e.waveEff) +
              " " + q(e.waveAni) + ", effloop " + num(e.effloop) + ", type " + num(e.type));
    }
}

std::string dumpSkills(ResourceManager& store) {
    std::string text = dumpTable(
        ids(store, "SkillData"), [&](int id) { return store.getSkillData(id); },
        [&](Out& o, const SkillData& k) {
            o("id", k.id);
            o("name", k.name);
            o("desc", k.desc);
            o("icon", k.icon);
            o("type", k.type);
            o("flags", k.flags);
            o("target", k.target);
            o("targetNum", k.targetNum);
            o("effect", k.effect);
            o("buffId", k.buffId);
            o("arg1", k.arg1);
            o("arg3", k.arg3);
            o("arg2", k.arg2);
            o("range", k.range);
            o("minRange", k.minRange);
            o("zTolerance", k.zTolerance);
            o("yTolerance", k.yTolerance);
            o("attack", k.attack);
            o("attackPct", k.attackPct);
            o("attackLvUp", k.attackLvUp);
            o("attackPctLvUp", k.attackPctLvUp);
            o("lidao", k.lidao);
            o("naili", k.naili);
            o("tizhi", k.tizhi);
            o("huixin", k.huixin);
            o("power", k.power);
            o("breakIronBody", k.breakIronBody);
            o("conSp", k.conSp);
            o("cooldown", k.cooldown);
            o("cooldownMinus", k.cooldownMinus);
            o("behaviour", k.behaviour);
            o("behaviourParams", k.behaviourParams);
            o("preloadres", k.preloadres);
            o("customHitTimes", k.customHitTimes);
            o("isBreak", k.isBreak);
            // Copied into a vector because Out's last branch goes to list, which takes just
            // std::vector; the elements keep the order in which the container yields them.
            o("resources", std::vector<std::string>(k.resources.begin(), k.resources.end()));
            o("stepCount", k.stepCount);
            // Looks up the book that belongs to the skill through the store, so the reverse link
            // from skill to book is covered by this text as well.
            o("getBookIdBySkillId", store.getBookIdBySkillId(k.id));
            // The steps with an animation; the others are filled from their
            // columns too, but the demo leaves those columns empty.
            for (int n = 0; n < SkillData::kMaxSteps; ++n) {
                if (!k.steps[n].act) continue;
                // The title carries the slot's index, not a running count: with animations in
                // slots 0 and 2 the text shows "step 0" and "step 2". As the loop runs to
                // kMaxSteps and not to stepCount, a filled slot beyond the count is printed as
                // well.
                o.open("step " + num(n));
                dumpStep(o, k.steps[n]);
                o.close();
            }
        },
        "skill");
    return text;
}

std::string dumpActions(ResourceManager& store) {
    Out o;
    // Actions are looked up by name, so the keys are the distinct names in the "action" column, in
    // byte order. As the keys are strings, dumpTable, which takes int keys, does not fit and the
    // loop is written out.
    for (const std::string& name : columnValues<std::string>(store, "ActionData", "action")) {
        const HeroActionData* a = store.getHeroActionData(name);
        if (!a) {
            o.raw("action " + q(name) + ": none");
            continue;
        }
        o.open("action " + q(name));
        o("id", a->id);
        o("action", a->action);
        o("state", a->state);
        for (const auto& [key, input] : a->inputs)
            o.raw("key " + num(key) + " -> " + q(input.action) + ", transmode " +
                  num(input.transmode));
        // The skill an action casts comes from a second table that shares the action's name. Most
        // of the link is thus visible in one place: the action, its key inputs and the cast, or
        // "casts nothing" if that lookup gives null.
        const HeroAct2SkillData* cast = store.getHeroAct2SkillData(name);
        o.raw(cast ? "casts skill " + num(cast->skill) + " (" + q(cast->action) + ")"
                   : "casts nothing");
        o.close();
    }
    // The loop above prints a cast just under an action that has a record. This one goes through
    // the names of the cast table and adds those without such an action, which would otherwise
    // leave no trace.
    for (const std::string& name : columnValues<std::string>(store, "Act2skillData", "action")) {
        if (!store.getHeroActionData(name))
            o.raw("cast without action " + q(name) + ": skill " +
                  num(store.getHeroAct2SkillData(name)->skill));
    }
    return o.str();
}

// Projectiles have one record per row id and no nested parts, so the dump is a flat list of
// fields.
std::string dumpProjectiles(ResourceManager& store) {
    return dumpTable(
        ids(store, "ProjectileData"), [&](int id) { return store.getProjectileData(id); },
        [](Out& o, const ProjectileData& p) {
            o("id", p.id);
            o("sprite", p.sprite);
            o("flags", p.flags);
            o("type", p.type);
            o("xoff", p.xoff);
            o("yoff", p.yoff);
            o("zoff", p.zoff);
            o("speed", p.speed);
            o("yspeed", p.yspeed);
            o("range", p.range);
            o("zTolerance", p.zTolerance);
            o("xforce", p.xforce);
            o("yforce", p.yforce);
            o("hit", p.hit);
            o("hitTimes", p.hitTimes);
            o("interval", p.interval);
            o("traceDur", p.traceDur);
            o("fireDelay", p.fireDelay);
            o("state0", p.state0);
            o("state0Scale", p.state0Scale);
            o("state0Flip", p.state0Flip);
            o("state1", p.state1);
            o("state1Scale", p.state1Scale);
            o("state1Flip", p.state1Flip);
            o("isBreak", p.isBreak);
            o("ylimit", p.ylimit);
            o("behavior", p.behavior);
            o("behaviorParams", p.behaviorParams);
            o("scale", p.scale);
            o("buffId", p.buffId);
            o("timeScaleDuration", p.timeScaleDuration);
        },
        "projectile");
}

// As with projectiles, one flat block per row id; a buff id named by a mob, skill or projectile
// can be looked up here by its title.
std::string dumpBuffs(ResourceManager& store) {
    return dumpTable(
        ids(store, "BuffData"), [&](int id) { return store.getBuffData(id); },
        [](Out& o, const BuffData& b) {
            o("id", b.id);
            o("name", b.name);
            o("icon", b.icon);
            o("icon1", b.icon1);
            o("sType", b.sType);
            o("type", b.type);
            o("lastTime", b.lastTime);
            o("duration", b.duration);
            o("maxCount", b.maxCount);
            o("attackTrigger", b.attackTrigger);
            o("rate", b.rate);
            o("shaderState", b.shaderState);
            o("isLoop", b.isLoop);
            o("spineName", b.spineName);
            o("spineBoneName", b.spineBoneName);
            o("prop", b.prop);
            o("value", b.value);
            o("delta", b.delta);
            o("destate", b.destate);
            o("state", b.state);
        },
        "buff");
}

}  // namespace

// Pairs a file name with the text that belongs in it; nothing is written to disk here. The order
// is fixed, and a braced list is evaluated from left to right, so the store is queried in the same
// sequence on each call.
std::vector<std::pair<std::string, std::string>> dumpAll(ResourceManager& store) {
    return {
        {"levels.txt", dumpLevels(store)},
        {"level_descs.txt", dumpLevelDescs(store)},
        {"level_scores.txt", dumpScores(store)},
        {"rand_levels.txt", dumpRandLevels(store)},
        {"mobs.txt", dumpMobs(store)},
        {"npcs.txt", dumpNpcs(store)},
        {"reactors.txt", dumpReactors(store)},
        {"char_props.txt", dumpCharProps(store)},
        {"skills.txt", dumpSkills(store)},
        {"actions.txt", dumpActions(store)},
        {"projectiles.txt", dumpProjectiles(store)},
        {"buffs.txt", dumpBuffs(store)},
    };
}

// Prints the settings as they stand at the time of the call. The option and physics values live in
// namespaces and not in the store, so they reflect whatever was last loaded or set in the process;
// the store serves just the preLoad section, for the ids the caller passes.
std::string dumpOptions(const ResourceManager& store, const std::vector<int>& preloadIds) {
    Out o;
    o.open("option");
    o("db", option::db);
// The list macros call DUMP once per entry with a name and a value. The value is ignored and the
// variable is read instead, so the text shows the current setting and not the listed one. A new
// entry in a list appears here without further changes.
#define DUMP(name, value) o(#name, option::name);
    ZIB_INT_OPTIONS(DUMP)
    ZIB_FLOAT_OPTIONS(DUMP)
    o("spRefillTime", option::spRefillTime);
    o("spRefillRate", option::spRefillRate);
#undef DUMP
    o.close();
    o.open("physics::env");
// DUMP is defined anew for each block because the namespace prefix is part of its body; the #undef
// before it prevents a conflicting redefinition.
#define DUMP(name, value) o(#name, physics::env::name);
    ZIB_ENV_KEYS(DUMP)
    ZIB_ENV_BUILT_IN(DUMP)
#undef DUMP
    o.close();
    o.open("physics::combat");
#define DUMP(name, value) o(#name, physics::combat::name);
    ZIB_COMBAT_KEYS(DUMP)
    ZIB_COMBAT_BUILT_IN(DUMP)
#undef DUMP
    o.close();
    o.open("preLoad");
    // The configured text goes through q, so a list with line breaks still takes one line per id,
    // in the order the caller gave.
    for (int id : preloadIds) o.raw(num(id) + ": " + q(store.getPreLoadConfig(id)));
    o.close();
    return o.str();
}

}  // namespace recdump
