#pragma once
// An audio player that plays nothing and records nothing; volumes are kept
// so that readers see what they set.
#include "engine/audio/audio_player.h"

namespace eng {

class NullAudio final : public AudioPlayer {
public:
    void preloadMusic(const std::string&) override {}
    void playMusic(const std::string&, bool) override {}
    void stopMusic(bool) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    bool isMusicPlaying() const override { return false; }
    float musicVolume() const override { return musicVolume_; }
    void setMusicVolume(float volume) override;

    void preloadEffect(const std::string&) override {}
    void unloadEffect(const std::string&) override {}
    unsigned playEffect(const std::string&, bool, float, float, float) override { return 0; }
    void stopEffect(unsigned) override {}
    float effectsVolume() const override { return effectsVolume_; }
    void setEffectsVolume(float volume) override;

    void end() override {}

private:
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace eng
