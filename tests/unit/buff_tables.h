#pragma once
// The buff, magic-weapon, piece and text rows the unit tests share, loaded
// once into the process-wide content store (which keeps the first table of a
// name, so every test of this program that needs buffs loads these).
#include <initializer_list>
#include <string>
#include <utility>

#include "data/resource_manager.h"
#include "engine/base/value.h"

namespace unit_test {

// Buffs by id. Each has a state of its own unless a test needs two to meet.
//   2001 Battle Cry: attack +20 % (+2 a level) for 10 s (state 101).
//   2002 Burn: -10 hp every 1 s for 3.5 s (state 201, class 2).
//   2003 Mend: +10 hp every 1 s for 1.5 s (state 202).
//   2004 Sting: -1 hp, interval 0 (one tick), for 2 s (state 203).
//   2005 Numb: -1 hp, interval -1 (no tick), for 2 s (state 204).
//   2006 Bleed: -1 hp every 1 s, at most 3 ticks, for 10 s (state 205).
//   2007 Guard: a shield of 50 (state 301), never ending by time.
//   2008, 2009 Halo: invincible (state 11) for 1 s and 2 s.
//   2010 Frost: frozen (state 13) for 1 s, the ice of "bing".
//   2012 Luck: attack +1, rate 50 (state 401).
//   2013 Jolt: palsy, -2 hp every 0.5 s for 1 s (state 501, class 2).
//   2014 Ward: blocks state 201 (state 601). 2015 Cleanse: dispels 101
//        (state 602). 2019 Curse: blocks the cleanse (state 603).
//   2016 Mark: attacked buff, trigger 2, value 10 + 5 a level (state 701).
//   2017 Vigour: max hp +100 (state 801), no end.
//   2018 Spring: +10 % of max hp every 1 s (an effect buff, state 802).
//   2020 Edge: attack +10, one tick at 1 s, which is also its life (206).
//   2021, 2022 Ember: state 111, the "fx_test" loop effect ("walk") and
//        shader 3 (fire); 2022 for 5 s.
//   2023 Shell: iron body (state 12) for 1 s.
//   8001-8004: the magic weapons' markers (states 901-904): 8001 and 8003
//   without end, 8002 2 s, 8004 1 s.
inline eng::ValueMap buffRow(int id, int type, int state,
                             std::initializer_list<eng::ValueMap::Entry> cells) {
    eng::ValueMap row{{"id", id},         {"name", "B" + std::to_string(id)},
                      {"type", type},     {"state", state},
                      {"lastTime", -1.0}, {"duration", -1.0},
                      {"rate", 100},      {"destate", ""}};
    for (const auto& [k, v] : cells) row.set(k, v);
    return row;
}

inline void loadBuffTables() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    zib::ResourceManager& store = zib::ResourceManager::instance();

    eng::ValueMap buffs;
    auto add = [&](eng::ValueMap row) {
        const std::string id = row.at("id").asString();
        buffs.set(id, eng::Value(std::move(row)));
    };
    add(buffRow(2001, 1, 101,
                {{"lastTime", 10.0}, {"prop1", 2}, {"value1", 20.0}, {"delta1", 2.0}}));
    add(buffRow(2002, 2, 201,
                {{"sType", 2},
                 {"lastTime", 3.5},
                 {"duration", 1.0},
                 {"prop1", 21},
                 {"value1", -10.0},
                 {"icon1", "burn"}}));
    add(buffRow(2003, 2, 202,
                {{"lastTime", 1.5}, {"duration", 1.0}, {"prop1", 21}, {"value1", 10.0}}));
    add(buffRow(2004, 2, 203,
                {{"lastTime", 2.0}, {"duration", 0.0}, {"prop1", 21}, {"value1", -1.0}}));
    add(buffRow(2005, 2, 204, {{"lastTime", 2.0}, {"prop1", 21}, {"value1", -1.0}}));
    add(buffRow(
        2006, 2, 205,
        {{"lastTime", 10.0}, {"duration", 1.0}, {"maxCount", 3}, {"prop1", 21}, {"value1", -1.0}}));
    add(buffRow(2007, 3, 301, {{"prop1", 21}, {"value1", 50.0}}));
    add(buffRow(2008, 4, 11, {{"lastTime", 1.0}}));
    add(buffRow(2009, 4, 11, {{"lastTime", 2.0}}));
    add(buffRow(2010, 4, 13, {{"lastTime", 1.0}}));
    add(buffRow(2012, 1, 401, {{"rate", 50}, {"prop1", 1}, {"value1", 1.0}}));
    add(buffRow(
        2013, 5, 501,
        {{"sType", 2}, {"lastTime", 1.0}, {"duration", 0.5}, {"prop1", 21}, {"value1", -2.0}}));
    add(buffRow(2014, 1, 601, {{"destate", "201"}}));
    add(buffRow(2015, 1, 602, {{"destate", "101|999"}}));
    add(buffRow(2016, 6, 701,
                {{"attackTrigger", 2}, {"prop1", 1}, {"value1", 10.0}, {"delta1", 5.0}}));
    add(buffRow(2017, 1, 801, {{"prop1", 10}, {"value1", 100.0}}));
    add(buffRow(2019, 1, 603, {{"destate", "602"}}));
    add(buffRow(
        2020, 1, 206,
        {{"lastTime", 1.0}, {"duration", 1.0}, {"maxCount", 1}, {"prop1", 1}, {"value1", 10.0}}));
    add(buffRow(2018, 7, 802,
                {{"lastTime", 10.0}, {"duration", 1.0}, {"prop1", 23}, {"value1", 10.0}}));
    for (int id : {2021, 2022})
        add(buffRow(id, 1, 111,
                    {{"lastTime", id == 2022 ? 5.0 : -1.0},
                     {"isLoop", 1},
                     {"spineName", "fx_test"},
                     {"spineBoneName", "walk"},
                     {"shaderState", 3}}));
    add(buffRow(2023, 4, 12, {{"lastTime", 1.0}}));
    add(buffRow(8001, 8, 901, {}));
    add(buffRow(8002, 8, 902, {{"lastTime", 2.0}}));
    add(buffRow(8003, 8, 903, {}));
    add(buffRow(8004, 8, 904, {{"lastTime", 1.0}}));
    store.loadTempData("BuffData.plist", std::move(buffs));
    store.loadBuffData();

    // Weapons: 1005 AtkMob (pieces 200101 and 200102; its colour-1 break
    // needs pet template 500013 at position 0, colour 0 none), 1001 Wealth
    // (always), 1004 Revive (keeps 30 %), 1006 SaveSP (always, 4 s), 1007
    // AtkSKill, 1008 AtkHP (up to 50 %), 1009 CrtSP (always over one hit),
    // 1003 DesGuard, 1012 Wealth (never), 1010 AtkMob with a piece that has
    // no item row, 1099 of no known kind.
    auto weapon = [](int id, int kind, std::initializer_list<eng::ValueMap::Entry> cells) {
        eng::ValueMap row{
            {"id", id},  {"skillID", kind}, {"time", "1|2|3|4|5"}, {"growth", "1|1.5|2|2.5|3"},
            {"ATK", 10}, {"DEF", 5},        {"HP", 50.0},          {"CRITRATE", 2}};
        for (const auto& [k, v] : cells) row.set(k, v);
        return eng::Value(std::move(row));
    };
    eng::ValueMap weapons;
    weapons.set("1005", weapon(1005, 5,
                               {{"item", "200101|200102"},
                                {"pet0", ""},
                                {"pet1", "500013"},
                                {"var0", "0.1|0.2|0.3|0.4|0.5"},
                                {"var1", "3|3|4|4|5"}}));
    weapons.set("1001", weapon(1001, 1, {{"var0", "1"}, {"var1", "0"}, {"var2", "1"}}));
    weapons.set("1004", weapon(1004, 4, {{"var0", "0.3"}}));
    weapons.set("1006", weapon(1006, 6, {{"var0", "1"}, {"var1", "4"}}));
    weapons.set("1007", weapon(1007, 7, {{"var0", "0.05"}, {"var1", "2"}}));
    weapons.set("1008", weapon(1008, 8, {{"var0", "0.5"}}));
    weapons.set("1009", weapon(1009, 9, {{"var0", "1"}}));
    weapons.set("1003", weapon(1003, 3, {{"var0", "0.25"}, {"var1", "1"}}));
    weapons.set("1012", weapon(1012, 1, {{"var0", "0"}}));
    weapons.set("1010", weapon(1010, 5, {{"item", "200101|299999"}}));
    weapons.set("1099", weapon(1099, 12, {}));
    store.loadTempData("MagicWeapenData.plist", std::move(weapons));

    // Levels of each kind the weapons ask about: 7001 safe, 7002 fishing,
    // 7003 trial, 7004 a chapter level.
    eng::ValueMap levels;
    for (const auto& [id, type] : {std::pair{7001, 4}, {7002, 5}, {7003, 9}, {7004, 1}})
        levels.set(
            std::to_string(id),
            eng::Value(eng::ValueMap{
                {"id", id}, {"type", type}, {"levelType", type == 9 ? 9 : 0}, {"chapter", 70}}));
    store.loadTempData("levelDescData.plist", std::move(levels));
    store.loadLevelDescData();

    store.loadTempData(
        "ItemData.plist",
        eng::ValueMap{
            {"200101", eng::Value(eng::ValueMap{{"id", 200101}, {"type", 20}, {"sellGold", 30}})},
            {"200102", eng::Value(eng::ValueMap{{"id", 200102}, {"type", 20}, {"sellGold", 20}})},
            // The pet soul (stacks of 100) and the pet shop's pet item.
            {"200009", eng::Value(eng::ValueMap{
                           {"id", 200009}, {"name", "Pet Soul"}, {"type", 1}, {"stack", 100}})},
            {"200302", eng::Value(eng::ValueMap{{"id", 200302},
                                                {"name", "Fox Cub Charm"},
                                                {"type", 15},
                                                {"stack", 1},
                                                {"value", 500013}})},
        });
    auto text = [](int id, const char* name) {
        return eng::ValueMap::Entry{std::to_string(id),
                                    eng::Value(eng::ValueMap{{"id", id}, {"name", name}})};
    };
    store.loadTempData("LangData.plist",
                       eng::ValueMap{text(19, "Not enough pet souls"), text(37, "Not enough gold"),
                                     text(38, "Not enough diamonds"), text(125, "Received "),
                                     text(500, "{item} x{num}"), text(507, "No pet goes"),
                                     text(533, "The bag is full"), text(563, "No server clock"),
                                     text(582, "Not enough weapon points"),
                                     text(583, "These are not the pets it needs"),
                                     text(586, "The weapon may not pass the hero"),
                                     text(611, "Buy it for {num} diamonds?")});
}

}  // namespace unit_test
