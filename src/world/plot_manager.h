#pragma once
// The plot system: story cut-scenes played from data at set points. One per
// process, built on first use. Main thread only.
//
// not built yet: the plot player and its triggers; this holds the played
// chapters of the open archive and the archive hooks the game context calls,
// and the battle's calls log.
#include <functional>
#include <map>

namespace zib {

class PlotManager {
public:
    static PlotManager* instance();
    PlotManager(const PlotManager&) = delete;
    PlotManager& operator=(const PlotManager&) = delete;

    // Prepares the plot system for the archive just opened: reads its plot
    // records ("G_Plot" "plotRecords": id, value, param).
    void init();
    // Drops the loaded plot records (when an archive closes).
    void clear();
    // The chapter has a record of value 1: it has been played.
    bool isPloted(int chapterId) const;
    // Plays the chapter after delay seconds (at once for 0 or less) and calls
    // back at its end; false, doing nothing, when plots are off, the chapter
    // was seen, a guide runs or another plot plays.
    // not built yet: plays nothing; logs "plot <chapter>" and answers false.
    bool startChapter(int chapter, bool flag, float delay, std::function<void()> callback);
    // The plot player's step of a battle frame (while a plot plays).
    void update(float /*dt*/) {}
    // Asks the triggers of a kind whether a plot starts for the value, after
    // delay seconds: logged meanwhile, no plot starts.
    void checkTrigger(int kind, int value, float delay);

    // How often init ran (for the placeholder's observers).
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
    int inits_ = 0;
    // The open archive's records by chapter id; a stored chapter seen twice
    // keeps its first record.
    std::map<int, Record> records_;
};

}  // namespace zib
