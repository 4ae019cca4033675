#pragma once
// The fighting-property set that the hero, mobs, pets, equipment, gems, bagua
// pieces and magic weapons carry and add up: four fighting values, the power
// rating derived from them, and four attribute points that feed them.
#include <cstdint>
#include <map>
#include <string>

namespace zib {

struct PropData {
    // Field order is fixed: saved documents and screens list them this way.
    int32_t atk = 0;
    int32_t def = 0;
    int32_t maxHp = 0;
    int32_t crtRate = 0;
    int32_t power = 0;
    int32_t lidao = 0;
    int32_t naili = 0;
    int32_t tizhi = 0;
    int32_t huixin = 0;

    // Keys by one-based index: 1 "atk" ... 4 "crtRate", 5 "lidao" ... 8
    // "huixin"; "power" has no index. Content tables, saved documents and
    // some screens name properties by these.
    static const std::map<int, std::string> PROP_KEY_WITH_ID;

    // Field-wise sum of the eight fields other than power; the result's power
    // is 0.
    PropData operator+(const PropData& other) const;
    // Adds the same eight fields; power is left as it was.
    PropData& operator+=(const PropData& other);
    // The eight fields times n; the result's power is 0.
    PropData operator*(int n) const;

    // Applies the attribute points to the fighting values and derives power,
    // in place, and returns power. The points stay, so a second call applies
    // them again: calculate a freshly summed set once.
    int calculate();

    // The field of a key; any key other than the eight attribute keys
    // ("power" and "hp" included) selects power.
    int32_t& operator[](const std::string& key);
    int32_t operator[](const std::string& key) const;

    // The key of index 1 to 8, "" otherwise.
    static std::string getPropKey(int index);
    // The language id of a key's display name ("hp" and "crit" are accepted
    // as well), 0 for any other key.
    static int getPropLangId(const std::string& key);
    // The display text of a key (its language text, without placeholders);
    // "" for any other key.
    static std::string getPropName(const std::string& key);
    static std::string getPropName(int index);
};

}  // namespace zib
