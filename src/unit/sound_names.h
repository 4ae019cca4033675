#pragma once
// Sound effects that come in groups: a skeleton "sound" event may name a
// group instead of one file, and the be-hurt sounds come from small groups.
// Each picker chooses one name of its group at random (lrand48), never the
// same as its own previous pick; the first pick of a picker is never the
// group's first name. Names have no extension (Audio adds it). Main thread.
#include <array>
#include <set>
#include <string>

namespace zib {

inline constexpr std::array<const char*, 7> sword = {"sword1", "sword2", "sword3", "sword4",
                                                     "sword5", "sword6", "sword7"};
inline constexpr std::array<const char*, 3> swordthrow = {"swordthrow1", "swordthrow2",
                                                          "swordthrow3"};
inline constexpr std::array<const char*, 4> warior = {"warior1", "warior2", "warior3", "warior4"};
inline constexpr std::array<const char*, 4> wariorSp = {"warior_special1", "warior_special2",
                                                        "warior_special3", "warior_special4"};
inline constexpr std::array<const char*, 3> arrow = {"arrow1", "arrow2", "arrow3"};
inline constexpr std::array<const char*, 4> shoot = {"shoot", "shoot1", "shoot2", "shoot3"};
inline constexpr std::array<const char*, 4> nvyao_atk = {"nvyao_atk1", "nvyao_atk2", "nvyao_atk3",
                                                         "nvyao_atk4"};
inline constexpr std::array<const char*, 4> nvyao_satk = {"nvyao_satk1", "nvyao_satk2",
                                                          "nvyao_satk3", "nvyao_satk4"};
inline constexpr std::array<const char*, 4> arrowHit = {"hit5", "hit6", "hit7", "hit8"};
inline constexpr std::array<const char*, 1> hits = {"hit2"};

std::string getSwordSound();
std::string getSwordthrowSound();
std::string getWariorSound();
std::string getWariorSpSound();
std::string getArrowSound();
std::string getShootSound();
std::string getNvyaoAtkSound();
std::string getNvYaoSatkSound();
std::string getArrowHitSound();
// "hit2", the one name of its group.
std::string getHitSound();

// Adds the names of the groups a battle preloads (sword-throw, warrior,
// warrior special, arrow, shot and both nvyao groups: 26 names).
void getSoundArr(std::set<std::string>& names);

// The sound a skeleton "sound" event plays: the eight group names
// ("sword", "swordthrow", "warior", "warior_special", "arrow", "shoot",
// "nvyao_atk", "nvyao_satk") go through their pickers, any other text is
// the sound's own name.
std::string pickEventSound(const std::string& text);

}  // namespace zib
