/*
 * Turns a group's name into one of its sounds by random draw, and hands out the names to load
 * ahead. An event's text goes through pickEventSound to a group's getter, which calls pick with
 * that group's array and its own remembered index. Those indices are plain globals without a lock,
 * so the getters must stay on one thread.
 */
#include "unit/sound_names.h"

#include <cstdlib>

namespace zib {

namespace {

// Draws until the index differs from the last one. A group of one name
// always gives that name (the draw could never differ).
template <size_t N>
std::string pick(const std::array<const char*, N>& names, size_t& last) {
    static_assert(N > 0);
    if constexpr (N == 1) {
        last = 0;
        return names[0];
    } else {
        size_t index = 0;
        do {
            // lrand48 is never negative, so the remainder is a valid index. With three names and
            // last at 2, a draw of 5 gives 2 and is repeated, while 6 gives 0 and is kept.
            index = static_cast<size_t>(lrand48()) % N;
        } while (index == last);
        last = index;
        return names[index];
    }
}

// One index per group: a shared one would compare positions from different arrays and let a group
// repeat itself.
size_t lastSword = 0;
size_t lastSwordthrow = 0;
size_t lastWarior = 0;
size_t lastWariorSp = 0;
size_t lastArrow = 0;
size_t lastShoot = 0;
size_t lastNvyaoAtk = 0;
size_t lastNvyaoSatk = 0;
size_t lastArrowHit = 0;

}  // namespace

std::string getSwordSound() {
    return pick(sword, lastSword);
}

std::string getSwordthrowSound() {
    return pick(swordthrow, lastSwordthrow);
}

std::string getWariorSound() {
    return pick(warior, lastWarior);
}

std::string getWariorSpSound() {
    return pick(wariorSp, lastWariorSp);
}

std::string getArrowSound() {
    return pick(arrow, lastArrow);
}

std::string getShootSound() {
    return pick(shoot, lastShoot);
}

std::string getNvyaoAtkSound() {
    return pick(nvyao_atk, lastNvyaoAtk);
}

std::string getNvYaoSatkSound() {
    return pick(nvyao_satk, lastNvyaoSatk);
}

std::string getArrowHitSound() {
    return pick(arrowHit, lastArrowHit);
}

std::string getHitSound() {
    return hits[0];
}

void getSoundArr(std::set<std::string>& names) {
    // The set drops duplicates, so calling this again with the same set adds nothing.
    names.insert(swordthrow.begin(), swordthrow.end());
    names.insert(warior.begin(), warior.end());
    names.insert(wariorSp.begin(), wariorSp.end());
    names.insert(arrow.begin(), arrow.end());
    names.insert(shoot.begin(), shoot.end());
    names.insert(nvyao_atk.begin(), nvyao_atk.end());
    names.insert(nvyao_satk.begin(), nvyao_satk.end());
}

std::string pickEventSound(const std::string& text) {
    if (text == "sword") return getSwordSound();
    if (text == "swordthrow") return getSwordthrowSound();
    if (text == "warior") return getWariorSound();
    if (text == "warior_special") return getWariorSpSound();
    if (text == "arrow") return getArrowSound();
    // "shoot" is also a sound in its own group, so this text may give "shoot2" instead.
    if (text == "shoot") return getShootSound();
    if (text == "nvyao_atk") return getNvyaoAtkSound();
    if (text == "nvyao_satk") return getNvYaoSatkSound();
    return text;
}

}  // namespace zib
