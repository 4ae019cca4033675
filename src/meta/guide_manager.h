#pragma once
// Tutorial guides: chains of steps ("GuideData") that point at a widget with
// a hand, show a picture or play a plot, started by triggers
// ("GuideTriggerData": the world map entered, a battle started, a level won,
// a panel opened, a scene changed) or directly by screens. Each finished guide
// is remembered in the archive ("G_Guide") so it is not shown again. Drawing
// the hands and pictures belongs to the game context and the battle scene.
// A singleton built on first use; main thread only.
#include <functional>
#include <map>
#include <string>

namespace zib {

struct GuideRecord {
    int id = 0;
    int value = 0;
    int param = 0;
};

class GuideManager {
public:
    // Step types.
    static constexpr int TYPE_BATTLE = 0;
    static constexpr int TYPE_PICTURE = 1;
    static constexpr int TYPE_MENU = 2;
    static constexpr int TYPE_PLOT = 3;
    // Trigger types.
    static constexpr int TRIGGER_WORLD_MAP = 1;
    static constexpr int TRIGGER_BATTLE_START = 2;
    static constexpr int TRIGGER_WIN_BUTTONS = 3;
    static constexpr int TRIGGER_PANEL_OPEN = 4;
    static constexpr int TRIGGER_SCENE_CHANGE = 5;
    // The first battle of this level gives magic items for the bar.
    static constexpr int FIRST_GIFT_LEVEL = 1004;
    static constexpr int GOLD_REASON = -1;
    // The guides whose gold was paid ("Simples" table, key the guide id):
    // each pays once per archive, however often it is played.
    static constexpr const char* GOLD_TABLE = "guideGoldRecords";
    static constexpr const char* PLOT_TABLE = "PlotSimpleRecord";
    static constexpr const char* PLOT_RECORD = "isPlot";

    static GuideManager* instance();

    GuideManager(const GuideManager&) = delete;
    GuideManager& operator=(const GuideManager&) = delete;

    // At every archive load: the done records and the skip-plot choice.
    void init();
    // The archive closes: the records go and no guide is current.
    void clear();

    // A record exists with a value above 0.
    bool isGuided(int id) const;
    // Records the guide as done, writes "G_Guide" and flushes the save.
    void setIsGuided(int id);
    void reset();
    bool isSkillGuided() const { return skillGuided; }
    void setSkillGuide(bool flag) { skillGuided = flag; }
    // skipPlot = (value == 1); stored in "PlotSimpleRecord" "isPlot".
    void updateSkipPlotGuide(int value);
    bool isSkipPlot() const { return skipPlot; }

    // Starts guide id unless guides are off; with check not when it is done
    // or plots are skipped. While a plot plays the start waits for guideCall.
    void guideStart(int id, bool check);
    // Keeps callback for the end of this chain (replacing an earlier one),
    // then starts id without check.
    void guideStart(int id, std::function<void()> callback);
    // Shows the current step (its fixed effects, its display, the guides it
    // marks done).
    void performGuide();
    // The current step was done: its hand goes and, unless it waits
    // ("isDelay" 1), the chain goes on. The flag is ignored.
    void guideEndCallBack(bool flag = false);
    // The next step of the chain, or the end-of-chain callback.
    void guideNext();
    // A plot ended: a start it deferred runs now.
    void guideCall();
    void guideRestart(int id);
    void guideCanel(int id);

    // Starts the guides whose triggers match the moment, in row order; true
    // when at least one trigger matched.
    bool checkTrigger(int type, const std::string& param);
    // Kind 0 with a level id, at every battle start: the first battle of
    // level 1004 fills the magic-item bar.
    void guideHandlerOthers(int kind, int param);

    int getCurGuide() const { return curGuide; }
    int getNextGuide() const { return nextGuide; }
    int getDeferredGuide() const { return deferredGuide; }
    bool isRunning() const { return running; }
    const std::map<int, GuideRecord>& records() const { return guideRecords; }

private:
    GuideManager() = default;

    void _guideStart(int id);

    int curGuide = -1;
    int nextGuide = -1;
    int deferredGuide = -1;
    bool skillGuided = false;
    bool skipPlot = false;
    std::map<int, GuideRecord> guideRecords;
    bool running = false;
    bool oneStep = false;
    bool checkDone = true;
    std::function<void()> endCallback;
};

}  // namespace zib
