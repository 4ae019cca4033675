#pragma once
// The game's only way to the engine's audio player (one music track plus
// short effects). Names are given without extension: ".mp3" is appended to
// every one. Static only; main thread only, while an engine exists.
//
// Pausing the music mutes it (the track keeps playing silently) and resuming
// gives the volume back. Pauses do not nest: the first one saves the volume,
// later ones change nothing, and one resume restores it; the battle pause and
// going to the background both pause, and the music must still come back.
#include <map>
#include <string>

namespace zib {

class Audio {
public:
    // name + ".mp3".
    static std::string getPlatformSound(const std::string& name);

    // Music volume from the preference "MusicOn", effects volume from
    // "AudioOn" (integers, default 1: 1 full, 0 silent).
    static void initUserConfig();

    // Both stop the current music first (without releasing it).
    static void preloadBackgroundMusic(const std::string& name);
    static void playBackgroundMusic(const std::string& name, bool loop = false);
    static void stopBackgroundMusic(bool release = false);
    // See the top of this header. A resume without a pause changes nothing.
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    static bool isBackgroundMusicPaused() { return musicPaused; }
    // While the music is paused the volume is kept for the resume and the
    // music stays silent, so switching music off during a pause holds.
    static void setBackgroundMusicVolume(float volume);
    static void setEffectsVolume(float volume);

    static void preloadEffect(const std::string& name);
    static void unloadEffect(const std::string& name);
    static void stopEffect(unsigned id);
    // The id of the effect started, or 0 when nothing plays: effects switched
    // off for the loaded account, or one of the very frequent effects
    // ("hit2", "stonemanboom", "liuxing") asked for again within 100 ms of
    // its last start.
    static unsigned playEffect(const std::string& name, bool loop = false, float pitch = 1.0f,
                               float pan = 0.0f, float gain = 1.0f);

    // Ends the audio player (application end) and forgets the pause and the
    // effect start times.
    static void end();

private:
    // The music volume saved by the pause that is in force.
    static float backgroundVolume;
    static bool musicPaused;
    // Effect file -> getMillisecond() of its last start; only the throttled
    // effects are entered.
    static std::map<std::string, int> musicDiffMap;
};

}  // namespace zib
