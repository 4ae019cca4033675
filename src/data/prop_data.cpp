/*
 * Sums, scales and rates property sets with arithmetic that stops at the 32-bit limits, and maps
 * property keys to fields, indexes and display texts. Sets are summed first and calculate() runs
 * once on the total, since it changes the fighting values in place.
 */
#include "data/prop_data.h"

#include "data/template_reader.h"
#include "util/utils.h"

namespace zib {

namespace {

// Sums and products are kept inside 32 bits (clampToInt): a runaway content
// value must not turn a hero's attack negative.
int32_t add(int32_t a, int32_t b) {
    // Widening one operand makes the addition 64-bit: 2000000000 + 2000000000 gives 4000000000,
    // which is then clamped instead of wrapping.
    return clampToInt(int64_t{a} + b);
}
int32_t mul(int32_t a, int64_t n) {
    // The callers here pass 32-bit factors, whose product always fits in 64 bits before the clamp.
    return clampToInt(int64_t{a} * n);
}

}  // namespace

const std::map<int, std::string> PropData::PROP_KEY_WITH_ID = {
    {1, "atk"},   {2, "def"},   {3, "maxHp"}, {4, "crtRate"},
    {5, "lidao"}, {6, "naili"}, {7, "tizhi"}, {8, "huixin"},
};

PropData PropData::operator+(const PropData& o) const {
    PropData r = *this;
    r += o;
    // The copy brought this set's power along and += leaves it alone, so it is cleared here.
    r.power = 0;
    return r;
}

PropData& PropData::operator+=(const PropData& o) {
    atk = add(atk, o.atk);
    def = add(def, o.def);
    maxHp = add(maxHp, o.maxHp);
    crtRate = add(crtRate, o.crtRate);
    lidao = add(lidao, o.lidao);
    naili = add(naili, o.naili);
    tizhi = add(tizhi, o.tizhi);
    huixin = add(huixin, o.huixin);
    return *this;
}

PropData PropData::operator*(int n) const {
    PropData r;
    r.atk = mul(atk, n);
    r.def = mul(def, n);
    r.maxHp = mul(maxHp, n);
    r.crtRate = mul(crtRate, n);
    r.lidao = mul(lidao, n);
    r.naili = mul(naili, n);
    r.tizhi = mul(tizhi, n);
    r.huixin = mul(huixin, n);
    return r;
}

int PropData::calculate() {
    // The four fighting values must be raised before power is derived from them. From zero, 10
    // points in each attribute give atk 120, def 60, maxHp 300 and crtRate 10, so power is 2 *
    // (120 + 2 * 60) + 300 + 20 * 10 = 980.
    atk = add(atk, mul(lidao, 12));
    def = add(def, mul(naili, 6));
    maxHp = add(maxHp, mul(tizhi, 30));
    crtRate = add(crtRate, huixin);
    power = clampToInt(2 * (int64_t{atk} + 2 * int64_t{def}) + maxHp + 20 * int64_t{crtRate});
    return power;
}

int32_t& PropData::operator[](const std::string& key) {
    if (key == "atk") return atk;
    if (key == "def") return def;
    if (key == "maxHp") return maxHp;
    if (key == "crtRate") return crtRate;
    if (key == "lidao") return lidao;
    if (key == "naili") return naili;
    if (key == "tizhi") return tizhi;
    if (key == "huixin") return huixin;
    return power;
}

int32_t PropData::operator[](const std::string& key) const {
    // The cast is sound because the other overload only picks a field and writes nothing; the
    // value is returned as a copy.
    return const_cast<PropData&>(*this)[key];
}

std::string PropData::getPropKey(int index) {
    auto it = PROP_KEY_WITH_ID.find(index);
    return it == PROP_KEY_WITH_ID.end() ? std::string() : it->second;
}

int PropData::getPropLangId(const std::string& key) {
    static const std::map<std::string, int> kIds = {
        {"atk", 104},     {"def", 105},    {"maxHp", 106}, {"hp", 106},
        {"crtRate", 107}, {"crit", 107},   {"lidao", 99},  {"naili", 100},
        {"tizhi", 101},   {"huixin", 102}, {"power", 103},
    };
    auto it = kIds.find(key);
    return it == kIds.end() ? 0 : it->second;
}

std::string PropData::getPropName(const std::string& key) {
    int id = getPropLangId(key);
    return id == 0 ? std::string() : languageText(id);
}

std::string PropData::getPropName(int index) {
    // An index outside 1 to 8 has no key, hence no language id, and ends as an empty text.
    return getPropName(getPropKey(index));
}

}  // namespace zib
