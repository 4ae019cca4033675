#include "app/audio.h"

#include "data/game_options.h"

#include <cstdint>

#include "account/global_info.h"
#include "app/game_context.h"
#include "engine/audio/audio_player.h"
#include "engine/core/engine.h"
#include "util/utils.h"

namespace zib {
namespace {

constexpr const char* kExtension = ".mp3";
// Effects that fire many times a frame in a fight (hits, explosions,
// meteors): one start per this many milliseconds is enough.
constexpr uint32_t kThrottleMillis = 100;

eng::AudioPlayer& player() {
    return eng::Engine::get().audio();
}

// The game option "disableSound" silences music and effects alike.
bool soundDisabled() {
    return option::disableSound != 0;
}

// With no account loaded (the title screen) effects play whatever a switch
// says.
bool accountEffectsOff() {
    return GameContext::globalInfo && !GameContext::globalInfo->isAudioOn();
}

bool isThrottled(const std::string& file) {
    return file == "hit2.mp3" || file == "stonemanboom.mp3" || file == "liuxing.mp3";
}

// The same range the player keeps, so a volume saved during a pause is the
// one it would have held.
float clampVolume(float v) {
    if (!(v >= 0.0f)) return 0.0f;  // also NaN
    return v > 1.0f ? 1.0f : v;
}

}  // namespace

float Audio::backgroundVolume = 1.0f;
bool Audio::musicPaused = false;
std::map<std::string, int> Audio::musicDiffMap;

std::string Audio::getPlatformSound(const std::string& name) {
    return name + kExtension;
}

void Audio::initUserConfig() {
    if (soundDisabled()) return;
    eng::Preferences& prefs = eng::Engine::get().preferences();
    setBackgroundMusicVolume(static_cast<float>(prefs.getInt("MusicOn", 1)));
    setEffectsVolume(static_cast<float>(prefs.getInt("AudioOn", 1)));
}

void Audio::preloadBackgroundMusic(const std::string& name) {
    if (soundDisabled()) return;
    player().stopMusic(false);
    player().preloadMusic(getPlatformSound(name));
}

void Audio::playBackgroundMusic(const std::string& name, bool loop) {
    if (soundDisabled()) return;
    player().stopMusic(false);
    player().playMusic(getPlatformSound(name), loop);
}

void Audio::stopBackgroundMusic(bool release) {
    if (soundDisabled()) return;
    player().stopMusic(release);
}

void Audio::pauseBackgroundMusic() {
    if (soundDisabled()) return;
    // A second pause would save the muted volume, and the resume would then
    // keep the music silent for good.
    if (musicPaused) return;
    backgroundVolume = player().musicVolume();
    musicPaused = true;
    player().setMusicVolume(0.0f);
}

void Audio::resumeBackgroundMusic() {
    if (soundDisabled()) return;
    if (!musicPaused) return;
    musicPaused = false;
    player().setMusicVolume(backgroundVolume);
}

void Audio::setBackgroundMusicVolume(float volume) {
    if (soundDisabled()) return;
    if (musicPaused) {
        backgroundVolume = clampVolume(volume);
        return;
    }
    player().setMusicVolume(volume);
}

void Audio::setEffectsVolume(float volume) {
    if (soundDisabled()) return;
    player().setEffectsVolume(volume);
}

void Audio::preloadEffect(const std::string& name) {
    if (soundDisabled()) return;
    player().preloadEffect(getPlatformSound(name));
}

void Audio::unloadEffect(const std::string& name) {
    if (soundDisabled()) return;
    player().unloadEffect(getPlatformSound(name));
}

void Audio::stopEffect(unsigned id) {
    if (soundDisabled()) return;
    player().stopEffect(id);
}

unsigned Audio::playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) {
    if (soundDisabled() || accountEffectsOff()) return 0;
    std::string file = getPlatformSound(name);
    if (isThrottled(file)) {
        int now = getMillisecond();
        auto it = musicDiffMap.find(file);
        // Unsigned, so the 32-bit wrap of the reading counts as time passing.
        if (it != musicDiffMap.end() &&
            static_cast<uint32_t>(now) - static_cast<uint32_t>(it->second) < kThrottleMillis)
            return 0;
        musicDiffMap[file] = now;
    }
    return player().playEffect(file, loop, pitch, pan, gain);
}

void Audio::end() {
    musicPaused = false;
    backgroundVolume = 1.0f;
    musicDiffMap.clear();
    if (soundDisabled()) return;
    player().end();
}

}  // namespace zib
