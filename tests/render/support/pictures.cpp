/*
 * Measures rendered pictures against stored PNGs and turns the result into a test verdict.
 * matchesGolden drives most of it: it either writes the picture as the new golden through
 * writePng, or loads the golden with readPng, measures it with compare and judges the share of
 * differing pixels. Trouble comes back as a value (a null back end, an image without pixels,
 * false, a text in why), so callers must look at it before using the rest. No state is kept
 * between calls except the process environment, which backend() sets and matchesGolden reads.
 */
#include "render/support/pictures.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/format/png.h"

namespace pictures {

// The variable is set before create(), so a driver loaded there can see it; the final 0 leaves a
// value already in the environment as it is.
std::shared_ptr<eng::GlesBackend> backend() {
    // The software rasteriser draws on the calling thread: its worker
    // threads, still running at exit, can crash LeakSanitizer's thread
    // stopper (a failed test whose checks all passed).
    setenv("LP_NUM_THREADS", "0", 0);
    std::string error;
    auto b = eng::GlesBackend::create(&error);
    // ADD_FAILURE records the failure but does not stop the test, so the null still reaches the
    // caller, who must check it.
    if (!b) ADD_FAILURE() << "no drawing back end: " << error;
    return b;
}

// Outside the picture this gives {0, 0, 0, 0}, which cannot be told from a fully transparent black
// pixel.
Rgba at(const eng::Image& img, int x, int y) {
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height() || !img.hasPixels()) return {};
    // Four bytes a pixel, rows from the top: in a picture 800 wide, (3, 2) starts at (2 * 800 + 3)
    // * 4 = 6412.
    const uint8_t* p = &img.rgba()[(static_cast<size_t>(y) * img.width() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool near(Rgba p, Rgba want, int tolerance) {
    auto ok = [&](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) <= tolerance; };
    return ok(p.r, want.r) && ok(p.g, want.g) && ok(p.b, want.b) && ok(p.a, want.a);
}

// When why is set, share and worst are still 0 and would read as a perfect match, so callers test
// why first.
Difference compare(const eng::Image& got, const eng::Image& want, int tolerance) {
    Difference d;
    if (!got.hasPixels() || !want.hasPixels()) {
        d.why = "a picture is empty";
        return d;
    }
    if (got.width() != want.width() || got.height() != want.height()) {
        d.why = "sizes differ: " + std::to_string(got.width()) + "x" +
                std::to_string(got.height()) + " against " + std::to_string(want.width()) + "x" +
                std::to_string(want.height());
        return d;
    }
    const auto& a = got.rgba();
    const auto& b = want.rgba();
    size_t off = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        // A pixel counts once, by its worst channel: differences of 3, 0, 14 and 0 give 14, which
        // is off at a tolerance of 12 but not at 14.
        int worst = 0;
        for (size_t k = 0; k < 4; ++k)
            worst = std::max(worst, std::abs(int(a[i + k]) - int(b[i + k])));
        d.worst = std::max(d.worst, worst);
        if (worst > tolerance) ++off;
    }
    d.share = static_cast<double>(off) / static_cast<double>(a.size() / 4);
    return d;
}

bool writePng(const eng::Image& img, const std::string& path) {
    eng::png::Picture pic{img.width(), img.height(), img.rgba()};
    auto bytes = eng::png::encode(pic);
    if (!bytes) return false;
    std::ofstream out(path, std::ios::binary);
    out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    return static_cast<bool>(out);
}

// A file that cannot be opened gives an image without pixels. The outcome of the decoding is not
// looked at here, so callers ask hasPixels().
eng::Image readPng(const std::string& path) {
    eng::Image img;
    std::ifstream in(path, std::ios::binary);
    if (!in) return img;
    std::stringstream ss;
    ss << in.rdbuf();
    img.initWithBytes(ss.str(), path);
    return img;
}

::testing::AssertionResult matchesGolden(const eng::Image& got, const std::string& name,
                                         int tolerance, double maxShare) {
    const std::string golden =
        std::string(ZIB_SOURCE_DIR) + "/tests/render/golden/" + name + ".png";
    const char* update = std::getenv("ZIB_UPDATE_GOLDEN");
    // Nothing but the exact text "1" rewrites; such a run compares nothing, so it passes whatever
    // was drawn.
    if (update && std::string(update) == "1") {
        if (!writePng(got, golden))
            return ::testing::AssertionFailure() << "cannot write " << golden;
        return ::testing::AssertionSuccess() << "rewrote " << golden;
    }
    eng::Image want = readPng(golden);
    if (!want.hasPixels())
        return ::testing::AssertionFailure()
               << "no golden picture " << golden << " (ZIB_UPDATE_GOLDEN=1 writes it)";
    Difference d = compare(got, want, tolerance);
    // The limit itself still passes: at 800x480 (384000 pixels) a maxShare of 0.005 lets 1920
    // pixels differ.
    if (d.why.empty() && d.share <= maxShare) return ::testing::AssertionSuccess();
    const std::string kept = std::string(ZIB_BINARY_DIR) + "/tests/render-" + name + ".got.png";
    // The result is ignored on purpose of the verdict: the test fails the same way whether or not
    // the copy could be kept.
    writePng(got, kept);
    auto failure = ::testing::AssertionFailure() << name << ": ";
    if (!d.why.empty()) return failure << d.why << " (the picture got is in " << kept << ")";
    return failure << d.share * 100 << "% of the pixels differ by more than " << tolerance
                   << " (at most " << maxShare * 100 << "% may; worst " << d.worst
                   << "); the picture got is in " << kept;
}

}  // namespace pictures
