/*
 * Gathers shared constants in one struct whose members are all static, so no object of it is
 * needed. The members are inline, so the program has one of each and no source file defines them.
 * The tables are plain arrays without a range check; the caller keeps the index inside the table
 * it reads.
 */
#pragma once
// The shared palette, grade pictures and grade percentages of the screens.
// The grade tables are indexed by battle grade, 0 the best; the percentages
// scale a level's gold and experience award.
#include <string>

#include "engine/base/geometry.h"

namespace zib {

struct Consts {
    static constexpr eng::Color4B TUHAO_GOLD{255, 225, 169, 255};
    static constexpr eng::Color4B LIGHT_GREEN{174, 255, 1, 255};
    static constexpr eng::Color4B LIGHT_BLUE{135, 185, 255, 255};
    static constexpr eng::Color4B NORMAL_ORANGE{245, 153, 85, 255};
    static constexpr eng::Color4B RANK_YELLOW{250, 212, 62, 255};
    static constexpr eng::Color4B RANK_GREEN{191, 215, 193, 255};
    static constexpr eng::Color4B RANK_MEGA{242, 174, 128, 255};
    static constexpr eng::Color4B LEMON_YELLOW{255, 231, 32, 255};
    static constexpr eng::Color4B PANEL_BACK_WHITE{255, 255, 255, 100};
    static constexpr eng::Color4B PANEL_BACK_BLACK{0, 0, 0, 100};
    // LIGHT_GREEN as floats, rounded: 174 / 255 is about 0.68, and blue, 1 / 255, becomes 0.
    static constexpr eng::Color4F LIGHT_GREEN_F{0.68f, 1.0f, 0.0f, 1.0f};
    static constexpr eng::Color3B DRAK_GRAY{100, 100, 100};
    static constexpr eng::Color3B BLOOD_RED{255, 158, 151};
    static constexpr eng::Color3B BLOOD_BLUE{135, 185, 255};
    static constexpr eng::Color3B BLOOD_PURPLE{177, 171, 255};
    static constexpr eng::Color3B BLOOD_ORANGE{245, 153, 85};
    static inline const std::string NULL_STR;

    // Quality colours 1 to 5 (index 0 is quality 1).
    static constexpr eng::Color4B RGB[5] = {
        {255, 255, 255, 255}, {35, 226, 34, 255},  {0, 162, 255, 255},
        {202, 51, 215, 255},  {252, 199, 38, 255},
    };
    // RGB without alpha, in the same order; change both together.
    static constexpr eng::Color3B RGB3[5] = {
        {255, 255, 255}, {35, 226, 34}, {0, 162, 255}, {202, 51, 215}, {252, 199, 38},
    };

    // Covers grades 0 to 3, one fewer than the percentage tables below, so index 4 must not be
    // used here.
    static inline const std::string GRADE_IMAGE_PATH_BIG[4] = {
        "Battle/excellent.png", "Battle/fine1.png", "Battle/zhong1.png", "Battle/guo1.png"};
    static inline const std::string GRADE_IMAGE_PATH_SMALL[4] = {
        "Battle/good.png", "Battle/fine.png", "Battle/zhong.png", "Battle/guo.png"};
    // Grade 1 turns an award of 200 gold into 150; grades 3 and 4 both give a quarter.
    static constexpr float GRADE_GOLD_PERCENT[5] = {1.0f, 0.75f, 0.5f, 0.25f, 0.25f};
    static constexpr float GRADE_EXP_PERCENT[5] = {1.0f, 0.75f, 0.5f, 0.25f, 0.25f};
};

}  // namespace zib
