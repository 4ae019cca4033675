/*
 * Turns the text cells of the level tables into spawn entries and portal links. Each list parser
 * cuts its cell with splitLines, cuts each line at commas, and reads the fields through helpers
 * that give 0 past the end. Short lines are treated by kind: mobs and characters are still added,
 * while reactors and portal links are dropped. The list parsers append, so a caller wanting a
 * fresh list must empty it first.
 */
#include "world/spawn_data.h"

#include "engine/base/log.h"
#include "util/utils.h"

namespace zib {

namespace {

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    strsplit(line, ',', out);
    return out;
}

int intField(const std::vector<std::string>& f, size_t i) {
    return i < f.size() ? to_int(f[i]) : 0;
}

// Milliseconds to seconds: "1500" gives 1.5.
float secondsField(const std::vector<std::string>& f, size_t i) {
    return i < f.size() ? to_float(f[i]) / 1000.0f : 0.0f;
}

}  // namespace

void splitLines(const std::string& text, std::vector<std::string>& out) {
    out.clear();
    size_t start = 0;
    // start may equal the size, after a final line feed; that pass adds an empty last line, which
    // the trimming below removes. "a\n\nb\n" ends as "a", "", "b".
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    while (!out.empty() && out.back().empty()) out.pop_back();
}

SpawnMob parseMob(const std::string& line) {
    const std::vector<std::string> f = fields(line);
    if (f.size() < 3) ENG_LOGW("zib", "mob line \"%s\" has fewer than three fields", line.c_str());
    SpawnMob mob;
    mob.complete = f.size() >= 3;
    mob.mobId = intField(f, 0);
    mob.spawnIndex = intField(f, 1);
    mob.delay = secondsField(f, 2);
    const int facing = intField(f, 3);
    // A missing field also reads as 0 and so faces left; other numbers pass through unchanged.
    mob.facing = facing == 0 ? -1 : facing;
    mob.entryType = intField(f, 4);
    if (f.size() > 5) mob.entryName = f[5];
    return mob;
}

void parseNpc(const std::string& text, std::vector<SpawnNpc>& out) {
    std::vector<std::string> lines;
    splitLines(text, lines);
    for (const std::string& line : lines) {
        const std::vector<std::string> f = fields(line);
        if (f.size() < 3)
            ENG_LOGW("zib", "npc line \"%s\" has fewer than three fields", line.c_str());
        SpawnNpc npc;
        npc.npcId = intField(f, 0);
        npc.spawnIndex = intField(f, 1);
        npc.delay = secondsField(f, 2);
        // Unlike a mob's facing, a 0 here stays 0.
        if (f.size() >= 4) npc.facing = to_int(f[3]);
        if (f.size() >= 5) npc.rotation = to_float(f[4]);
        out.push_back(std::move(npc));
    }
}

void parseReactos(const std::string& text, std::vector<SpawnReactor>& out) {
    std::vector<std::string> lines;
    splitLines(text, lines);
    for (const std::string& line : lines) {
        const std::vector<std::string> f = fields(line);
        // The entry below indexes three fields directly, so a shorter line must not reach it.
        if (f.size() < 3) {
            ENG_LOGW("zib", "reactor line \"%s\" has fewer than three fields; skipped",
                     line.c_str());
            continue;
        }
        out.push_back(SpawnReactor{to_int(f[0]), to_int(f[1]), f[2]});
    }
}

void parsePortals(const std::string& name, const std::string& target,
                  std::vector<PortalData>& out) {
    // An empty name or target is passed over without a log line; a target lacking its second field
    // is logged.
    if (name.empty() || target.empty()) return;
    const std::vector<std::string> f = fields(target);
    if (f.size() < 2) {
        ENG_LOGW("zib", "portal %s: target \"%s\" lacks a portal name; no link", name.c_str(),
                 target.c_str());
        return;
    }
    // Target "12,left" links to scene 12, portal "left"; further fields are ignored.
    out.push_back(PortalData{name, to_int(f[0]), f[1]});
}

void fillMobs(const std::string& text, std::vector<SpawnMob>& out) {
    std::vector<std::string> lines;
    splitLines(text, lines);
    // Blank lines inside the text still yield entries, so an entry's place in the text's run
    // matches its line.
    for (const std::string& line : lines) out.push_back(parseMob(line));
}

}  // namespace zib
