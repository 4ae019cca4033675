#pragma once
// The engine's simple audio player: one music track and short sound effects.
// Main thread only. File names are resolved through the engine's Files.
#include <string>

namespace eng {

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    // Music: one track at a time; playing a track replaces the current one.
    virtual void preloadMusic(const std::string& file) = 0;
    virtual void playMusic(const std::string& file, bool loop) = 0;
    // release also drops the preloaded track.
    virtual void stopMusic(bool release) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    // Volumes are clamped to [0, 1].
    virtual float musicVolume() const = 0;
    virtual void setMusicVolume(float volume) = 0;

    // Effects. playEffect returns the id of the sound started, counting from
    // 1; 0 means nothing was played.
    virtual void preloadEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;
    virtual unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                                float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual float effectsVolume() const = 0;
    virtual void setEffectsVolume(float volume) = 0;

    // Stops everything and forgets what was preloaded (application end).
    virtual void end() = 0;
};

}  // namespace eng
