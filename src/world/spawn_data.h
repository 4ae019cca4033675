#pragma once
// What a scene spawns, as the level tables write it: mob waves, special mobs,
// non-player characters, reactors and portal links, one entry per line of a
// multi-line cell, fields separated by commas. The content store parses the
// cells while it loads the level tables; the level flow and the battle world
// read the entries. The parsers never fail: a missing field reads as 0 (or
// its stated default), and a line too short for its kind is logged.
#include <string>
#include <vector>

namespace zib {

// One mob to spawn: "mobId,spawnIndex,delayMs[,facing[,entryType[,entryName]]]".
struct SpawnMob {
    int mobId = 0;
    // Index into the map's mob spawn points.
    int spawnIndex = 0;
    int entryType = 0;
    std::string entryName;
    // Seconds (the line gives milliseconds).
    float delay = 0.0f;
    // 1 right, -1 left; a line that gives 0 or nothing faces -1.
    int facing = -1;
    // The line held the three fields a spawn needs; an entry without them is
    // never spawned and counts in no wave's kills.
    bool complete = true;
};

// One non-player character: "npcId,spawnIndex,delayMs[,facing[,rotation]]".
struct SpawnNpc {
    int npcId = 0;
    // Index into the map's NPC spawn points.
    int spawnIndex = 0;
    float delay = 0.0f;
    int facing = 0;
    // Degrees; 0 leaves the sprite unrotated.
    float rotation = 0.0f;
};

// One scene object: "reactorId,spawnIndex,name[,ignored]".
struct SpawnReactor {
    // Also the key under which a destroyed reactor is remembered.
    int reactorId = 0;
    // Index into the map's item spawn points.
    int spawnIndex = 0;
    std::string name;
};

// A link from a portal object of the map to a portal of another scene.
struct PortalData {
    std::string name;
    int targetScene = 0;
    // "worldMap" leads to the menu scene.
    std::string targetPortal;
};

// Empties out, then splits text at every line feed and drops the empty lines
// at its end (empty lines inside the text stay). "" gives nothing.
void splitLines(const std::string& text, std::vector<std::string>& out);

// One mob line. A line with fewer than three fields is logged and marked
// incomplete; its missing fields read as 0 (so a blank line gives mob 0).
SpawnMob parseMob(const std::string& line);

// Appends one entry per line of text; an empty text appends nothing.
void parseNpc(const std::string& text, std::vector<SpawnNpc>& out);

// Appends one entry per line that holds at least three fields; shorter lines
// are logged and skipped.
void parseReactos(const std::string& text, std::vector<SpawnReactor>& out);

// Appends one link when the portal name is given and the target holds a scene
// id and a portal name separated by a comma; otherwise appends nothing, so
// that portal leads nowhere.
void parsePortals(const std::string& name, const std::string& target, std::vector<PortalData>& out);

// Appends parseMob of every line of text.
void fillMobs(const std::string& text, std::vector<SpawnMob>& out);

}  // namespace zib
