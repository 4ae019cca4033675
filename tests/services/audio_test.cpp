// The recording audio player: what it logs and the state it keeps.
#include <gtest/gtest.h>

#include "engine/audio/null_audio.h"
#include "engine/audio/recording_audio.h"
#include "engine/core/engine.h"
#include "engine/testing/headless_app.h"

namespace {

// Each test gets its own app and its own player, built on the app's file lookup. The player is not
// the engine's own audio(), so its log starts empty. Keep app declared before audio: audio is
// built from app.engine() and must be destroyed first.
class Audio : public ::testing::Test {
protected:
    // This runs after the player has been constructed, so these tests also rely on the player
    // resolving names at the time of the call.
    void SetUp() override {
        // The sounds live in a search path, as the game's do.
        app.engine().files().setSearchPaths({"sound"});
    }
    void TearDown() override { EXPECT_EQ(app.teardown(), 0); }

    eng_testing::HeadlessApp app{{.content = ZIB_FIXTURES_DIR "/services"}};
    eng::RecordingAudio audio{app.engine().files()};
};

TEST_F(Audio, AClickRightAfterEffectsAreSwitchedOffIsLoggedSilent) {
    unsigned heard = audio.playEffect("BtnClick.mp3", false, 1.0f, 0.0f, 1.0f);
    audio.setEffectsVolume(0.0f);
    // A play at volume 0 still counts: it takes the next id, 2, and gets its own record with the
    // volume of that moment.
    unsigned silent = audio.playEffect("BtnClick.mp3", false, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(heard, 1u);
    EXPECT_EQ(silent, 2u);
    ASSERT_EQ(audio.plays().size(), 2u);
    EXPECT_FLOAT_EQ(audio.plays()[0].effectsVolume, 1.0f);
    EXPECT_FLOAT_EQ(audio.plays()[1].effectsVolume, 0.0f);
    auto logged = audio.log().entries("audio", "playEffect");
    ASSERT_EQ(logged.size(), 2u);
    // The space after the number matters: without it, "volume=0" would also match a value such as
    // 0.5.
    EXPECT_NE(logged[1].args.find("volume=0 "), std::string::npos) << logged[1].args;
    EXPECT_NE(logged[0].args.find("volume=1 "), std::string::npos) << logged[0].args;
    // The call order is kept: play, volume, play.
    auto all = audio.log().entries();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].name, "setEffectsVolume");
}

TEST_F(Audio, AMissingSoundFileIsLoggedAndPlaysNothing) {
    EXPECT_EQ(audio.playEffect("nosuch.mp3", false, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_EQ(app.countLog("nosuch.mp3"), 1u);
    // The failed play is recorded too, with id 0, so the next play sits at index 1 although its id
    // is 1.
    ASSERT_EQ(audio.plays().size(), 1u);
    EXPECT_EQ(audio.plays()[0].id, 0u);
    EXPECT_TRUE(audio.liveEffects().empty());
    // Ids of later plays still count from 1.
    EXPECT_EQ(audio.playEffect("hit2.mp3", false, 1.0f, 0.0f, 1.0f), 1u);
    EXPECT_NE(audio.plays()[1].path.find("/sound/hit2.mp3"), std::string::npos);

    audio.playMusic("nosuch_music.mp3", true);
    EXPECT_EQ(audio.currentMusic(), "");
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(app.countLog("nosuch_music.mp3"), 1u);
}

TEST_F(Audio, AOneShotLivesToTheEndOfItsFrameALoopUntilStopped) {
    // Moves to frame 1, so the frame check at the end can tell a recorded frame from a zero.
    app.step();
    unsigned once = audio.playEffect("hit2.mp3", false, 1.0f, 0.0f, 1.0f);
    unsigned loop = audio.playEffect("BtnClick.mp3", true, 1.2f, -0.5f, 0.8f);
    EXPECT_TRUE(audio.isEffectLive(once));
    EXPECT_TRUE(audio.isEffectLive(loop));
    app.step();
    EXPECT_FALSE(audio.isEffectLive(once));
    EXPECT_TRUE(audio.isEffectLive(loop));
    EXPECT_EQ(audio.liveEffects(), std::vector<unsigned>{loop});
    audio.stopEffect(loop);
    EXPECT_FALSE(audio.isEffectLive(loop));
    // Index 1 is the loop. Its record keeps the arguments of the call even after the sound was
    // stopped.
    const auto& p = audio.plays()[1];
    EXPECT_TRUE(p.loop);
    EXPECT_FLOAT_EQ(p.pitch, 1.2f);
    EXPECT_FLOAT_EQ(p.pan, -0.5f);
    EXPECT_FLOAT_EQ(p.gain, 0.8f);
    EXPECT_EQ(p.frame, 1u);
}

TEST_F(Audio, UnloadingStopsTheSoundsOfThatFile) {
    audio.preloadEffect("BtnClick.mp3");
    audio.preloadEffect("missing.mp3");
    EXPECT_TRUE(audio.isEffectPreloaded("BtnClick.mp3"));
    EXPECT_FALSE(audio.isEffectPreloaded("missing.mp3"));
    // Both sounds loop, so neither would end by itself; only the unload can explain that one stops
    // and the other stays live.
    unsigned loop = audio.playEffect("BtnClick.mp3", true, 1, 0, 1);
    unsigned other = audio.playEffect("hit2.mp3", true, 1, 0, 1);
    audio.unloadEffect("BtnClick.mp3");
    EXPECT_FALSE(audio.isEffectPreloaded("BtnClick.mp3"));
    EXPECT_FALSE(audio.isEffectLive(loop));
    EXPECT_TRUE(audio.isEffectLive(other));
}

TEST_F(Audio, MusicStateFollowsPlayPauseStopAndVolumesStayInRange) {
    audio.preloadMusic("title.mp3");
    EXPECT_EQ(audio.preloadedMusic(), "title.mp3");
    audio.playMusic("main.mp3", true);
    EXPECT_EQ(audio.currentMusic(), "main.mp3");
    EXPECT_TRUE(audio.musicLoops());
    audio.pauseMusic();
    EXPECT_TRUE(audio.isMusicPaused());
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    // Starting a second track needs no stop before it, and the loop flag is that of the latest
    // play.
    audio.playMusic("title.mp3", false);
    EXPECT_FALSE(audio.musicLoops());
    // The argument decides about the preloaded track: false clears only the current music, true
    // drops the preloaded name as well.
    audio.stopMusic(false);
    EXPECT_EQ(audio.currentMusic(), "");
    EXPECT_EQ(audio.preloadedMusic(), "title.mp3");
    audio.stopMusic(true);
    EXPECT_EQ(audio.preloadedMusic(), "");

    // Pairs of the value set and the value read back. Volumes are clamped to 0..1, so 1.5 reads as
    // 1 and -1 as 0.
    const float cases[][2] = {{0.5f, 0.5f}, {1.5f, 1.0f}, {-1.0f, 0.0f}};
    for (const auto& c : cases) {
        audio.setMusicVolume(c[0]);
        audio.setEffectsVolume(c[0]);
        EXPECT_FLOAT_EQ(audio.musicVolume(), c[1]);
        EXPECT_FLOAT_EQ(audio.effectsVolume(), c[1]);
    }
    audio.playEffect("hit2.mp3", true, 1, 0, 1);
    // The loop is live until here, even though the last case left the effects volume at 0.
    audio.end();
    EXPECT_TRUE(audio.liveEffects().empty());
    EXPECT_EQ(audio.log().entries("audio", "end").size(), 1u);
}

TEST(AudioBackends, TheEngineRecordsByDefaultAndCanBeSilent) {
    {
        eng_testing::HeadlessApp app;
        // The pointer form of dynamic_cast yields null on a mismatch, so another backend fails the
        // check and does not throw.
        EXPECT_NE(dynamic_cast<eng::RecordingAudio*>(&app.engine().audio()), nullptr);
        EXPECT_EQ(app.teardown(), 0);
    }
    // The silent player needs no engine or files. It answers 0 for a play but still clamps its
    // volume, 2 to 1.
    eng::NullAudio null;
    EXPECT_EQ(null.playEffect("BtnClick.mp3", false, 1, 0, 1), 0u);
    null.setEffectsVolume(2.0f);
    EXPECT_FLOAT_EQ(null.effectsVolume(), 1.0f);
}

}  // namespace
