#pragma once
// The default audio back end: plays nothing, records everything. Every call
// goes into a call log (channel "audio"); every effect play also carries the
// effects volume of that moment, so a test can tell a silent click from a
// heard one. Main thread only.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_player.h"
#include "engine/base/call_log.h"

namespace eng {

class Files;

class RecordingAudio final : public AudioPlayer {
public:
    struct EffectPlay {
        unsigned id = 0;  // 0: the file was missing
        std::string file;
        std::string path;  // resolved through Files; "" when missing
        bool loop = false;
        float pitch = 1.0f;
        float pan = 0.0f;
        float gain = 1.0f;
        float effectsVolume = 1.0f;
        uint64_t frame = 0;
    };

    // files resolves names and must outlive the player.
    explicit RecordingAudio(const Files& files);

    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic(bool release) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return !music_.empty() && !musicPaused_; }
    float musicVolume() const override { return musicVolume_; }
    void setMusicVolume(float volume) override;

    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(unsigned id) override;
    float effectsVolume() const override { return effectsVolume_; }
    void setEffectsVolume(float volume) override;

    void end() override;

    // State read by tests.
    const std::string& currentMusic() const { return music_; }
    bool musicLoops() const { return musicLoop_; }
    bool isMusicPaused() const { return musicPaused_; }
    const std::string& preloadedMusic() const { return preloadedMusic_; }
    bool isEffectPreloaded(const std::string& file) const { return preloaded_.count(file) != 0; }
    // A looping effect lives until stopEffect; a one-shot until the end of
    // the frame it was played in.
    bool isEffectLive(unsigned id) const;
    std::vector<unsigned> liveEffects() const;
    // Every playEffect call, missing files included, in order.
    const std::vector<EffectPlay>& plays() const { return plays_; }

    CallLog& log() { return log_; }
    const CallLog& log() const { return log_; }

private:
    // The full path, or "" with one engine log line.
    std::string resolve(const std::string& file, const char* what) const;
    void record(const char* name, std::string args);

    const Files& files_;
    CallLog log_;
    std::string music_;
    bool musicLoop_ = false;
    bool musicPaused_ = false;
    std::string preloadedMusic_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::set<std::string> preloaded_;
    std::vector<EffectPlay> plays_;
    // Effects not stopped yet; one-shots drop out once their frame is over.
    struct Live {
        unsigned id;
        std::string file;
        bool loop;
        uint64_t frame;
    };
    std::vector<Live> live_;
    unsigned nextId_ = 1;
};

}  // namespace eng
