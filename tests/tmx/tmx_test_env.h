#pragma once
// A headless engine over the fixture folder with "tmx" on the search path,
// so maps open by bare name as the game opens them.
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/headless_app.h"

namespace tmx_test {

inline const std::string kDir = std::string(ZIB_FIXTURES_DIR) + "/tmx";

class TmxTest : public ::testing::Test {
protected:
    TmxTest() : app_({.content = ZIB_FIXTURES_DIR}) {
        app_.engine().files().setSearchPaths({"tmx"});
    }
    void TearDown() override { EXPECT_EQ(app_.teardown(), 0); }

    // Whether a captured log line contains text.
    bool logged(const std::string& text) const { return app_.countLog(text) > 0; }

    eng_testing::HeadlessApp app_;
};

}  // namespace tmx_test
