#pragma once
// The plot system: story cut-scenes played from data inside a running
// battle. A chapter has sections, a section steps; the manager starts and
// ends chapters, takes the hero (and the mobs) from their controllers
// while one plays, walks from section to section, and keeps the record of
// the chapters the open archive has played ("G_Plot"). One per process,
// built on first use. Main thread only; the delayed start and the steps'
// delays run on the game scheduler, so they wait while the battle is
// paused.
#include <functional>
#include <map>
#include <memory>

#include "engine/base/ref_containers.h"

namespace eng {
class Engine;
class Ref;
}  // namespace eng

namespace zib {

class PlotLayer;
class PlotPlay;

class PlotManager {
public:
    static PlotManager* instance();
    PlotManager(const PlotManager&) = delete;
    PlotManager& operator=(const PlotManager&) = delete;

    // For the archive just opened: reads its plot records ("G_Plot"
    // "plotRecords": id, value, param), makes the player and listens to
    // "SECTION_NEXT", "PLOT_END" and "PLOT_SKIP". True.
    bool init();
    // The records, the listeners and the player go (an archive closes);
    // init must run again before the next plot.
    void clear();
    // The chapter has a record of value 1: it has been played.
    bool isPloted(int chapterId) const;
    // With save, and for a chapter other than -1: recorded as played and
    // saved at once.
    void setIsPloted(int chapterId, bool save);

    // Starts the chapter: the plot layer shows and the battle goes into plot
    // mode at once; the hero is taken over after delay seconds (at once for
    // 0 or less). callback runs once when the chapter ends, after the hero
    // has his own controller back and before the chapter's end trigger.
    // False, doing nothing (the callback never runs), when plots are off,
    // the chapter was played, the player skips plots, or a plot plays.
    bool startChapter(int chapterId, bool save, float delay, std::function<void()> callback);
    // The delayed start: the hero is taken over, section 1 plays.
    void delayStartChapter(float dt);
    // Plays one section; a section without steps ends at once.
    void gotoChapter(int chapterId, int sectionId);
    bool hasNextSection() const;
    // "SECTION_NEXT": the next section, or the end.
    void nextSection();
    // A section's last step completed: with a next section the layer waits
    // for a touch (or the skip), otherwise the chapter ends.
    void playSectionEnd();
    void endSection() { playSectionEnd(); }
    // "PLOT_SKIP": every finished step undoes itself, then the end.
    void skip();
    // "PLOT_END" too: the chapter ends (hero and mobs back to their own
    // controllers, recorded, the callback, the end trigger).
    void quitPlot();
    // The "PlotEndTriggerData" row of the chapter: 1 leaves for the world
    // map ("worldmap") or a level, 2 opens the portals; then the guide the
    // plot held back; chapter 4 notes "isGuidePlotFight".
    void triggerEnd(int chapterId);
    // Plot mode: mobs stand and wait, timed spawns wait, the HUD and guide
    // hands hide, every mob goes idle; and back.
    void changeVisible(bool plotOn);
    // The battle world goes: a pending start is cancelled and a running
    // chapter ends without touching the world (no record, no callback, no
    // end trigger), so later plots and portals work.
    void worldGone();
    // The battle frame's plot step: the per-frame hook, while set.
    void update(float dt);

    // Set and cleared by the steps that watch the battle frame.
    std::function<void(float)> frameHook;

    int getChapterId() const { return chapterId_; }
    int getSectionId() const { return sectionId_; }
    bool isStartPending() const;
    PlotPlay* getPlotPlay() const { return play_.get(); }
    // How often init ran.
    int initCount() const { return inits_; }

private:
    struct Record {
        int id = 0;
        int value = 0;
        int param = 0;
    };

    // Hears of every archive that closes, to clear what it holds of it.
    PlotManager();
    ~PlotManager();
    void prePlot();
    void preLoad(int chapterId);
    void preSection();
    // "SECTION_NEXT", "PLOT_END" and "PLOT_SKIP" on the running engine.
    void listen();
    void removeListeners();
    // Ends the chapter; with the world, everything of quitPlot.
    void endChapter(bool withWorld);

    int inits_ = 0;
    int chapterId_ = -1;
    int sectionId_ = -1;
    bool save_ = false;
    std::function<void()> endCallback_;
    // The open archive's records by chapter id; a stored chapter seen twice
    // keeps its first record.
    std::map<int, Record> records_;
    std::unique_ptr<PlotPlay> play_;
    // Held from the chapter's start to its end.
    eng::RefPtr<PlotLayer> layer_;
    // The target of the delayed start on the game scheduler, while one
    // waits.
    eng::RefPtr<eng::Ref> timer_;
    // The engine whose hub holds the three listeners.
    eng::Engine* listeningTo_ = nullptr;
};

}  // namespace zib
