/*
 * Imitates a sound player without making sound: calls are logged, and enough state is kept to
 * answer what would be playing. File names pass through resolve, whose empty result marks a
 * missing file. Effects are kept twice, in plays_ as a lasting history and in live_ as the sounds
 * not yet over, where one-shots are judged by frame number. The null player's volume setters share
 * the clamp here.
 */
#include "engine/audio/recording_audio.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/null_audio.h"
#include "engine/base/log.h"
#include "engine/platform/files.h"

namespace eng {
namespace {

float clampVolume(float v) {
    if (!(v >= 0.0f)) return 0.0f;  // also NaN
    return v > 1.0f ? 1.0f : v;
}

// Prints without trailing zeros, so 0.5 is logged as "0.5" and 1 as "1".
std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

void NullAudio::setMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
}
void NullAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
}

RecordingAudio::RecordingAudio(const Files& files) : files_(files) {}

std::string RecordingAudio::resolve(const std::string& file, const char* what) const {
    std::string path = files_.fullPathFor(file);
    if (path.empty()) ENG_LOGW("audio", "%s: sound file %s not found", what, file.c_str());
    return path;
}

void RecordingAudio::record(const char* name, std::string args) {
    log_.add("audio", name, std::move(args));
}

// A missing file is logged but leaves the name preloaded earlier in place.
void RecordingAudio::preloadMusic(const std::string& file) {
    std::string path = resolve(file, "preloadMusic");
    record("preloadMusic", path.empty() ? file + " missing" : file);
    if (!path.empty()) preloadedMusic_ = file;
}

void RecordingAudio::playMusic(const std::string& file, bool loop) {
    std::string path = resolve(file, "playMusic");
    record("playMusic", file + " loop=" + (loop ? "1" : "0") + (path.empty() ? " missing" : ""));
    // Playing always replaces the track; a missing file leaves silence.
    music_ = path.empty() ? std::string() : file;
    musicLoop_ = !path.empty() && loop;
    musicPaused_ = false;
}

void RecordingAudio::stopMusic(bool release) {
    record("stopMusic", release ? "release=1" : "release=0");
    music_.clear();
    musicLoop_ = false;
    musicPaused_ = false;
    if (release) preloadedMusic_.clear();
}

// The call is logged even with no track, but the paused flag is set only when there is one.
void RecordingAudio::pauseMusic() {
    record("pauseMusic", {});
    if (!music_.empty()) musicPaused_ = true;
}

void RecordingAudio::resumeMusic() {
    record("resumeMusic", {});
    musicPaused_ = false;
}

// Clamped before logging, so a request for 1.5 is recorded as 1, the value kept.
void RecordingAudio::setMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    record("setMusicVolume", num(musicVolume_));
}

void RecordingAudio::preloadEffect(const std::string& file) {
    std::string path = resolve(file, "preloadEffect");
    record("preloadEffect", path.empty() ? file + " missing" : file);
    if (!path.empty()) preloaded_.insert(file);
}

// Works by name, so it ends all live plays of the file, looping ones included.
void RecordingAudio::unloadEffect(const std::string& file) {
    record("unloadEffect", file);
    preloaded_.erase(file);
    // An unloaded sound cannot keep playing.
    live_.erase(
        std::remove_if(live_.begin(), live_.end(), [&](const Live& l) { return l.file == file; }),
        live_.end());
}

// Only a file that was found uses up an id: a found, a missing and another found file return 1, 0
// and 2 on a new player. The missing one still enters plays_ and the log.
unsigned RecordingAudio::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                    float gain) {
    EffectPlay play;
    play.file = file;
    play.path = resolve(file, "playEffect");
    play.loop = loop;
    play.pitch = pitch;
    play.pan = pan;
    play.gain = gain;
    play.effectsVolume = effectsVolume_;
    play.frame = currentFrame();
    // One-shots of earlier frames are over; dropping them keeps the list short.
    live_.erase(std::remove_if(live_.begin(), live_.end(),
                               [&](const Live& l) { return !l.loop && l.frame != play.frame; }),
                live_.end());
    if (!play.path.empty()) {
        play.id = nextId_++;
        live_.push_back({play.id, file, loop, play.frame});
    }
    record("playEffect", file + " loop=" + (loop ? "1" : "0") + " pitch=" + num(pitch) +
                             " pan=" + num(pan) + " gain=" + num(gain) +
                             " volume=" + num(effectsVolume_) + " id=" + std::to_string(play.id));
    plays_.push_back(std::move(play));
    // play has been moved from, so the id is read from the stored entry.
    return plays_.back().id;
}

void RecordingAudio::stopEffect(unsigned id) {
    record("stopEffect", std::to_string(id));
    live_.erase(
        std::remove_if(live_.begin(), live_.end(), [&](const Live& l) { return l.id == id; }),
        live_.end());
}

void RecordingAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    record("setEffectsVolume", num(effectsVolume_));
}

// The log, the play history, both volumes and the id counter survive, so tests can still read them
// and later ids do not repeat earlier ones.
void RecordingAudio::end() {
    record("end", {});
    music_.clear();
    musicLoop_ = false;
    musicPaused_ = false;
    preloadedMusic_.clear();
    preloaded_.clear();
    live_.clear();
}

// The frame is tested here because live_ is pruned of old one-shots only by playEffect. A one-shot
// from frame 10 may still be listed in frame 11, yet it is no longer live.
bool RecordingAudio::isEffectLive(unsigned id) const {
    uint64_t frame = currentFrame();
    for (const auto& l : live_)
        if (l.id == id) return l.loop || l.frame == frame;
    return false;
}

// Ids come in the order the effects were played, with stale one-shots passed over but not removed.
std::vector<unsigned> RecordingAudio::liveEffects() const {
    std::vector<unsigned> out;
    uint64_t frame = currentFrame();
    for (const auto& l : live_)
        if (l.loop || l.frame == frame) out.push_back(l.id);
    return out;
}

}  // namespace eng
