// The game's audio over the recording player: names, preferences, the
// muting pause and the throttled effects, on a stepped clock.
#include "app/audio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game_options.h"
#include "engine/audio/recording_audio.h"
#include "engine/core/engine.h"
#include "engine/testing/headless_app.h"

namespace {

using zib::Audio;

// Each test gets its own headless app, reading the util fixture folder with "sound" as the only
// search path. Audio::end() runs before the app's teardown, while the engine's player still
// exists.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { app.engine().files().setSearchPaths({"sound"}); }
    void TearDown() override {
        Audio::end();
        EXPECT_EQ(app.teardown(), 0);
    }

    // The cast is to a reference, so an engine holding another kind of player throws std::bad_cast
    // here and does not pass a null pointer on.
    eng::RecordingAudio& player() {
        return dynamic_cast<eng::RecordingAudio&>(app.engine().audio());
    }
    // Dividing by the double 1000.0 keeps the fraction: 50 / 1000 in integers is 0, and the clock
    // would stand still.
    void advanceMs(int ms) { app.clock().advance(ms / 1000.0); }
    // The args of every call of that name, in order.
    std::vector<std::string> calls(const std::string& name) {
        std::vector<std::string> out;
        for (const auto& e : player().log().entries("audio", name)) out.push_back(e.args);
        return out;
    }

    eng_testing::HeadlessApp app{{.content = ZIB_FIXTURES_DIR "/util"}};
};

TEST_F(AudioTest, FrequentEffectsStartAtMostOncePerHundredMilliseconds) {
    // Each request: milliseconds after the previous one, and whether it plays.
    struct Request {
        int afterMs;
        bool plays;
    };
    // Added up, the requests come at 0, 50, 99, 100, 100, 199 and 200 ms, and those at 0, 100 and
    // 200 play. So exactly 100 ms is enough, and the wait counts from the last effect that
    // started: if a refused request restarted it, the one at 100 ms would be refused too.
    const std::vector<Request> requests = {
        {0, true}, {50, false}, {49, false}, {1, true}, {0, false}, {99, false}, {1, true},
    };
    for (const char* name : {"hit2", "stonemanboom", "liuxing"}) {
        SCOPED_TRACE(name);
        // The player's list keeps growing over the three names, so each name is measured from the
        // count it found.
        const size_t before = player().plays().size();
        int played = 0;
        for (size_t i = 0; i < requests.size(); ++i) {
            advanceMs(requests[i].afterMs);
            unsigned id = Audio::playEffect(name);
            EXPECT_EQ(id != 0, requests[i].plays) << "request " << i;
            played += requests[i].plays ? 1 : 0;
        }
        // A refused request never reaches the player.
        ASSERT_EQ(player().plays().size(), before + played);
        EXPECT_EQ(player().plays().back().file, std::string(name) + ".mp3");
        advanceMs(1000);
    }
}

TEST_F(AudioTest, OnlyTheThreeFrequentEffectsAreThrottledAndEachOnItsOwn) {
    EXPECT_NE(Audio::playEffect("BtnClick"), 0u);
    EXPECT_NE(Audio::playEffect("BtnClick"), 0u);
    // One throttled effect does not hold back another.
    EXPECT_NE(Audio::playEffect("hit2"), 0u);
    EXPECT_NE(Audio::playEffect("liuxing"), 0u);
    EXPECT_NE(Audio::playEffect("stonemanboom"), 0u);
    EXPECT_EQ(Audio::playEffect("hit2"), 0u);
    // Two clicks and one start of each throttled effect make five; the second "hit2", asked for
    // with no time passed, adds nothing.
    EXPECT_EQ(player().plays().size(), 5u);
}

TEST_F(AudioTest, ThrottlingHoldsAcrossTheSignOverflowOfTheMillisecondReading) {
    // 1767379042.304 s is a multiple of 2^32 ms plus 2^31 ms: the 32-bit
    // reading turns from its largest positive value to its most negative.
    app.clock().setUnixSeconds(1767379042);
    // This is 24 ms before the overflow. The next request comes 36 ms after it, and the last one
    // 110 ms after the start. A difference taken in 32 unsigned bits gives 60 and then 110; taken
    // in a wider signed type it would be near -2^32, and the last request would be refused as too
    // early.
    advanceMs(280);
    EXPECT_NE(Audio::playEffect("hit2"), 0u);
    advanceMs(60);  // past the overflow, 60 ms after the start
    EXPECT_EQ(Audio::playEffect("hit2"), 0u);
    advanceMs(50);
    EXPECT_NE(Audio::playEffect("hit2"), 0u);
}

TEST_F(AudioTest, TwoPausesAndOneResumeGiveTheMusicBack) {
    Audio::playBackgroundMusic("music/main", true);
    Audio::setBackgroundMusicVolume(0.5f);
    Audio::pauseBackgroundMusic();  // the battle pauses
    // The second pause finds the player already at volume 0. If it remembered that as the volume
    // to restore, the resume would give silence back.
    Audio::pauseBackgroundMusic();  // then the app goes to the background
    EXPECT_FLOAT_EQ(player().musicVolume(), 0.0f);
    EXPECT_TRUE(Audio::isBackgroundMusicPaused());
    // Muted, not stopped: the track plays on silently.
    EXPECT_EQ(player().currentMusic(), "music/main.mp3");
    EXPECT_TRUE(player().isMusicPlaying());

    Audio::resumeBackgroundMusic();
    EXPECT_FLOAT_EQ(player().musicVolume(), 0.5f);
    EXPECT_FALSE(Audio::isBackgroundMusicPaused());
    // A resume with no pause in force changes nothing.
    Audio::resumeBackgroundMusic();
    EXPECT_FLOAT_EQ(player().musicVolume(), 0.5f);
    // One call comes from setting 0.5, one from the first pause and one from the first resume. The
    // second pause and the second resume send nothing to the player.
    EXPECT_EQ(calls("setMusicVolume"), (std::vector<std::string>{"0.5", "0", "0.5"}));
}

TEST_F(AudioTest, AVolumeSetDuringAPauseWaitsForTheResume) {
    struct Case {
        float before;
        float duringPause;
    };
    // The cases switch music off, switch it on, and ask for more than the range allows: 3.0 is cut
    // to 1.0 on resume. In each, the player stays at 0 until the resume, which uses the newer
    // volume and not the one from before the pause.
    for (const Case& c : {Case{1.0f, 0.0f}, Case{0.0f, 1.0f}, Case{1.0f, 3.0f}}) {
        SCOPED_TRACE(c.duringPause);
        Audio::setBackgroundMusicVolume(c.before);
        Audio::pauseBackgroundMusic();
        // Music switched on or off on the pause panel.
        Audio::setBackgroundMusicVolume(c.duringPause);
        EXPECT_FLOAT_EQ(player().musicVolume(), 0.0f);
        Audio::resumeBackgroundMusic();
        EXPECT_FLOAT_EQ(player().musicVolume(), c.duringPause > 1.0f ? 1.0f : c.duringPause);
    }
}

TEST_F(AudioTest, MusicOnAndAudioOnSetTheVolumesOfWhatPlays) {
    struct Case {
        int musicOn;  // -1: not stored
        int audioOn;
        float music;
        float effects;
    };
    const std::vector<Case> cases = {
        {-1, -1, 1.0f, 1.0f}, {1, 1, 1.0f, 1.0f}, {0, 1, 0.0f, 1.0f},
        {1, 0, 1.0f, 0.0f},   {0, 0, 0.0f, 0.0f},
    };
    eng::Preferences& prefs = app.engine().preferences();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.musicOn << "/" << c.audioOn);
        // The preferences last through all five cases, so both keys go first; otherwise a value of
        // -1 would still read what an earlier case stored.
        prefs.remove("MusicOn");
        prefs.remove("AudioOn");
        if (c.musicOn >= 0) prefs.setInt("MusicOn", c.musicOn);
        if (c.audioOn >= 0) prefs.setInt("AudioOn", c.audioOn);
        // Start from the opposite, so a volume left alone shows.
        player().setMusicVolume(1.0f - c.music);
        player().setEffectsVolume(1.0f - c.effects);

        Audio::initUserConfig();
        Audio::playBackgroundMusic("music/main", true);
        Audio::playEffect("BtnClick");
        EXPECT_FLOAT_EQ(player().musicVolume(), c.music);
        EXPECT_EQ(player().currentMusic(), "music/main.mp3");
        ASSERT_FALSE(player().plays().empty());
        EXPECT_EQ(player().plays().back().file, "BtnClick.mp3");
        // Switched-off sound still reaches the player, only at volume 0: the track becomes the
        // current music and the effect is listed. The disableSound option differs, as it starts
        // neither.
        EXPECT_FLOAT_EQ(player().plays().back().effectsVolume, c.effects);
    }
}

TEST_F(AudioTest, NamesGetTheirExtensionAndNewMusicStopsTheOldFirst) {
    EXPECT_EQ(Audio::getPlatformSound("music/main"), "music/main.mp3");
    Audio::preloadBackgroundMusic("music/main");
    Audio::playBackgroundMusic("music/main", false);
    Audio::stopBackgroundMusic(true);
    Audio::preloadEffect("hit2");
    Audio::unloadEffect("hit2");
    unsigned id = Audio::playEffect("BtnClick", true, 1.5f, -0.5f, 0.25f);
    Audio::stopEffect(id);

    std::vector<std::string> seen;
    for (const auto& e : player().log().entries("audio")) seen.push_back(e.name + " " + e.args);
    // Both preloading and playing music send a stop with release=0 first, even when nothing has
    // played yet. Only the explicit stopBackgroundMusic(true) gives release=1. getPlatformSound
    // leaves no entry, as it only builds the name.
    const std::vector<std::string> expected = {
        "stopMusic release=0",
        "preloadMusic music/main.mp3",
        "stopMusic release=0",
        "playMusic music/main.mp3 loop=0",
        "stopMusic release=1",
        "preloadEffect hit2.mp3",
        "unloadEffect hit2.mp3",
        "playEffect BtnClick.mp3 loop=1 pitch=1.5 pan=-0.5 gain=0.25 volume=1 id=1",
        "stopEffect 1",
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(AudioTest, TheDisableSoundOptionSilencesMusicAndEffects) {
    zib::option::disableSound = 1;
    Audio::playBackgroundMusic("music/main", true);
    EXPECT_EQ(Audio::playEffect("BtnClick", false, 1.0f, 0.0f, 1.0f), 0u);
    // The option is a global that outlives this test, so it is put back before the checks.
    zib::option::disableSound = 0;
    EXPECT_TRUE(player().log().entries("audio", "playMusic").empty());
    EXPECT_TRUE(player().log().entries("audio", "playEffect").empty());
    EXPECT_NE(Audio::playEffect("BtnClick", false, 1.0f, 0.0f, 1.0f), 0u);
}

}  // namespace
