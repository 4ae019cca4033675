#pragma once
// The world map of the menu scene: a large map ("GrpMap" of
// "WorldMap.ExportJson") dragged within its edges, eight chapter groups, the
// fishing and trial groups, the hero marker that walks from group to group
// (the map following it) and the town button. A group's entrance pops up
// when the marker arrives. Made once per menu scene at z 15; a plain node,
// not a registry panel. The announcements it plays once per archive (a new
// chapter, the first hard and hell levels, the trial group) live in
// world_map_announce.cpp. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/input/key.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/widget.h"
#include "gui/base_panel.h"
#include "skeleton/skeleton_node.h"

namespace eng {
class CustomListener;
class Event;
class Ref;
class Touch;
}  // namespace eng

namespace zib {

class FishEntrance;
class TrialEntrance;
class WorldMapEntrance;

class WorldMapPanel : public BasePanel {
public:
    // The chapter whose level was entered last from the map; -1 none. The
    // map centres on it when it is shown again. Reset when an archive opens.
    static int selectedChapter;

    static constexpr const char* kName = "WorldMapPanel";
    static constexpr const char* LAYOUT = "WorldMap.ExportJson";
    static constexpr int CHAPTERS = 8;
    // The children a chapter group gets, found by tag.
    static constexpr int TAG_ENTRANCE = 78090;
    static constexpr int TAG_EXPLORE = 78080;
    static constexpr int TAG_DONE_MARK = 78070;
    // Marker walks, in map units a second; the camera glide of an
    // announcement, in seconds.
    static constexpr float WALK_SPEED = 300.0f;
    static constexpr float GLIDE_TIME = 1.2f;
    // A name animation that has not ended after this long ends anyway.
    static constexpr float NAME_EFFECT_CAP = 5.0f;
    static constexpr float POP_GROW_TIME = 0.3f;
    static constexpr int TEXT_CHAPTER_OPEN = 516;
    static constexpr int TEXT_HARD_OPEN = 536;
    static constexpr int TEXT_HELL_OPEN = 537;
    static constexpr int TEXT_TRIAL_OPEN = 596;
    static constexpr int TEXT_TRIAL_NAME = 597;
    static constexpr int LEVEL_HOME = 999;
    // The save records of the map: table and keys.
    static constexpr const char* RECORD_TABLE = "OpenChapter";
    static constexpr const char* RECORD_ENTER_TRIAL = "isEnterTrial";
    static constexpr const char* RECORD_HARD_OPEN = "hardOpen";
    static constexpr const char* RECORD_HELL_OPEN = "hellOpen";

    // Every skeleton the map shows; the content store keeps their data
    // cached after the map goes (but "explore", which it releases).
    static const std::vector<std::string>& skeletonNames();

    // Autoreleased; null when init fails.
    static WorldMapPanel* create();
    // Builds the map; a layout that cannot be built leaves an empty node
    // (logged), so the menu stays usable.
    bool init() override;
    // Every entrance hidden, the map centred on the trial group or the
    // current chapter, then the announcements and the guide trigger 1.
    void onEnter() override;
    // Follows the walker or the camera glide; stops once the menu scene is
    // gone.
    void update(float dt) override;
    // Writes "isEnterTrial" and lets "explore" go from the content store.
    ~WorldMapPanel() override;

    // Moves the map, each coordinate clamped so the map covers the layer;
    // only the flagged coordinates are applied.
    void setMapPos(float x, float y, bool setX, bool setY);
    // The drag: began claims unless an announcement runs, moved drags.
    bool touchBegan(eng::Touch* touch, eng::Event* event);
    void touchMove(eng::Touch* touch, eng::Event* event);
    void touchEnd(eng::Touch* touch, eng::Event* event);

    // Centres the map on chapter n's group (or a group) and puts the marker
    // on its "GrpRole".
    void focusMap(int chapter);
    void _focusMap(eng::Node* group);
    // The follow rule: each coordinate applied only until the destination
    // reaches the middle of the screen in the travel direction.
    void focusMapCenter(float x, float y);
    void updateFollowMoveNode(eng::Node* node);

    // Walks the marker to chapter n (or shows its entrance when it stands
    // there already), to the fishing or the trial group.
    void moveMark(int chapter);
    void moveMarkToFish();
    void moveMarkToTrial();
    // The chapter buttons: touch ended, unless an announcement runs.
    void onTouchEnter(eng::Ref* sender, int type);

    // Hides every entrance but chapter n's, which toggles; then n's
    // expedition marks.
    void showBtns(int chapter);
    // Every entrance hidden, every running expedition's mark or animation.
    void reset();
    // Every chapter entrance re-reads its expedition mark.
    void refresh();

    // --- Announcements (world_map_announce.cpp) ------------------------------
    // The first hard or hell level's notice, else a newly reached chapter's
    // glide, name and pop-up; each once per archive.
    void openChapterEffect();
    void _openChapterEffect(int chapter);
    void moveOpenNode(int from, int to, std::function<void()> done);
    void cameraMove(eng::Node* from, eng::Node* to, std::function<void()> done);
    void showOpenEffect(int chapter);
    // An announcement pop-up closed: taps reach the map again.
    void openEffectEnd();
    // An archive older than the trials, with chapter 7 open, glides to the
    // trial group; others simply show it once chapter 7 is open.
    void oldVersionOpenTrial();
    // After chapter 7's pop-up: the glide to the trial group.
    void openTrial();
    void _openTrial(eng::Node* from, eng::Node* to);
    // An announcement pop-up: chapter n's name when text1 is empty, else the
    // texts (text2 in red).
    void popPrompt(int chapter, const std::string& text1, const std::string& text2);

    // The back key on the "brindo" edition: to the title.
    void onBackKey(eng::Key key, eng::Event* event);
    // Kept for callers; nothing to do.
    void enter(int) {}
    void updateFish() {}

    // For tests and scripts.
    eng::Node* mapLayer() const { return mapLayer_; }
    eng::Node* marker() const { return marker_; }
    eng::Node* trialGroup() const { return trialGroup_; }
    eng::Node* fishGroup() const { return fishGroup_; }
    eng::Node* nameEffect() const { return nameEffect_; }
    eng::Node* newMark() const { return newMark_; }
    // "Grp" + n on the map; null when the layout lacks it.
    eng::Node* chapterGroup(int chapter) const;
    WorldMapEntrance* entrance(int chapter) const;
    FishEntrance* fishEntrance() const { return fishEntrance_; }
    TrialEntrance* trialEntrance() const { return trialEntrance_; }
    bool isEffectRunning() const { return effectRunning_; }
    bool isFollowing() const { return following_; }
    int currentChapter() const { return currentChapter_; }
    int openingChapter() const { return openingChapter_; }

    WorldMapPanel() = default;

private:
    void addCorner(const char* name, eng::Vec2 at);
    void addDecoration(eng::Node* parent, const char* skeleton, const char* animation,
                       eng::Vec2 at);
    void buildChapter(int chapter);
    void buildTownButton();
    void buildQuitButton();
    // The walk of moveMark and _moveToGrp: the marker to the group's
    // "GrpRole", the map following; done runs on arrival.
    void _moveToGrp(eng::Node* group, std::function<void()> done);
    // A group's "GrpRole" in map coordinates; the group's own place when it
    // has none.
    eng::Vec2 rolePosition(eng::Node* group) const;
    // The expedition marks of one chapter's group.
    void showDiscoverMarks(int chapter, bool entranceShown);
    // Runs the name animation on the map at a place; done once, when it
    // completes, at once without the skeleton or the animation, or after
    // the cap.
    void playNameEffect(const std::string& animation, eng::Vec2 at, std::function<void()> done);

    eng::ui::Widget* mapRoot_ = nullptr;  // retained
    eng::ui::Widget* mapLayer_ = nullptr;
    eng::Size mapSize_;
    eng::Node* focusTarget_ = nullptr;
    int currentChapter_ = 1;
    int openingChapter_ = 0;
    bool followRight_ = false;
    bool followUp_ = false;
    eng::Vec2 mapOrigin_;
    eng::CustomListener* updateListener_ = nullptr;
    // The skeleton "girl", or a plain node when it is missing.
    eng::Node* marker_ = nullptr;  // retained
    eng::Vec2 lastFollowPos_;
    bool following_ = false;
    bool effectRunning_ = false;
    eng::Node* cameraNode_ = nullptr;
    skel::SkeletonNode* nameEffect_ = nullptr;
    eng::Node* followNode_ = nullptr;
    int openFromChapter_ = 0;
    eng::Sprite* newMark_ = nullptr;
    eng::ui::Widget* fishGroup_ = nullptr;
    FishEntrance* fishEntrance_ = nullptr;
    TrialEntrance* trialEntrance_ = nullptr;
    eng::ui::Widget* trialGroup_ = nullptr;
    // Bumped by every name animation, so a late cap or completion of an
    // earlier one does nothing.
    int nameEffectRun_ = 0;
};

}  // namespace zib
