#pragma once
// Helpers of the picture tests: the drawing back end (a test fails, never
// skips, when it cannot be made: CI installs what it needs), pixels of a
// read-back picture, and comparison with stored golden pictures.
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/gles/gles_backend.h"
#include "engine/render/image.h"

namespace pictures {

// A fresh back end; null (with a test failure naming why) when EGL or the
// driver is missing.
std::shared_ptr<eng::GlesBackend> backend();

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};
// The pixel at (x, y), y counted from the top row.
Rgba at(const eng::Image& img, int x, int y);
// Every channel within `tolerance` of the colour.
bool near(Rgba p, Rgba want, int tolerance = 2);

struct Difference {
    double share = 0;  // of all pixels, those off by more than the tolerance
    int worst = 0;     // the largest channel difference seen
    std::string why;   // set when the pictures cannot be compared
};
Difference compare(const eng::Image& got, const eng::Image& want, int tolerance);

// Compares with tests/render/golden/<name>.png: a pixel differs when a
// channel is off by more than `tolerance`, and the test fails when more than
// `maxShare` of the pixels differ. With ZIB_UPDATE_GOLDEN=1 in the
// environment the golden picture is written instead. The picture got is
// kept beside the test's build folder when it does not match.
::testing::AssertionResult matchesGolden(const eng::Image& got, const std::string& name,
                                         int tolerance = 12, double maxShare = 0.005);

bool writePng(const eng::Image& img, const std::string& path);
eng::Image readPng(const std::string& path);

}  // namespace pictures
