/*
 * Builds the level map of one chapter and sets its grade pictures, progress arrow and reward
 * chests from the account. init takes the chapter number from the open parameter, wires the levels
 * that are open and counts the level groups; the grade and arrow passes loop up to that count, so
 * they have to run after it. The arrow is created before them too and is held by a reference of
 * the panel's own while addProgressAnim moves it. A tapped button carries its group number as its
 * tag, from which onEnterLevel works out the level and its access again.
 */
#include "screens/meta/choose_chapter_panel.h"

#include "account/global_info.h"
#include "app/audio.h"
#include "app/consts.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/ui/image.h"
#include "engine/ui/lookup.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "gui/layout_widget.h"
#include "skeleton/skeleton_node.h"
#include "util/utils.h"

namespace zib {

namespace {

constexpr const char* kTag = "chapter";
constexpr int kEntryPanel = 10;
// Level ids carry the difficulty above this step: 20013 / 10000 gives difficulty 2 and 20013 %
// 10000 gives base level 13.
constexpr int kDifficultyStep = 10000;
constexpr int kDifficulties = 3;
const eng::Color4B kBackColour{255, 255, 255, 100};
const eng::Rect kLevelHitRect{30, 0, 130, 50};

}  // namespace

// Undoes the retain made in init. The node goes first and its skeleton and atlas data after it,
// since the node is built from them; when no arrow was made there is nothing to release.
ChooseChapterPanel::~ChooseChapterPanel() {
    if (arrow_) {
        arrow_->removeFromParent();
        arrow_->release();
        arrow_ = nullptr;
        ResourceManager::instance().releaseSkelData(ARROW);
        ResourceManager::instance().releaseAtlasData(std::string(ARROW) + ".atlas");
    }
}

bool ChooseChapterPanel::init() {
    // The chapter map is its own frame: no common frame, money texts or
    // click delay of the base.
    if (!eng::Node::init()) return false;
    setName(kName);
    if (GameContext::channelDes == "brindo") setBackKeyNavigate();
    const eng::Rect& visible = VisibleRect::getVisibleRect();
    setPosition(visible.origin);
    setContentSize(visible.size);
    eng::Node* back = eng::Node::create();
    back->setContentSize(visible.size);
    const eng::Size& layer = VisibleRect::getLayerSize();
    if (eng::ColorLayer* dim = eng::ColorLayer::create(kBackColour, layer.width, layer.height)) {
        // The panel itself sits at the visible origin, so the layer is moved back by the same
        // amount to cover the margins as well: with an origin of (0, 60) it lies at (0, -60)
        // inside the panel.
        dim->setPosition(eng::Vec2{} - visible.origin);
        back->addChild(dim);
    }
    addChild(back);

    chapter_ = to_int(openParam());
    layoutName_ = "Chapter" + std::to_string(chapter_) + ".ExportJson";
    layout_ = layout::attach(this, layoutName_, kPanelId);
    if (!layout_) return false;

    // The cast drops fractions, so a difference below one unit counts as none. A layout narrower
    // than the window gives a negative width, which takes the branch below as well.
    scrollWidth_ = static_cast<int>(layout_->contentSize().width - visible.size.width);
    if (scrollWidth_ != 0) {
        // A map wider than the window: its touches stop here (it does not
        // scroll).
        auto* hold = eng::TouchListener::create();
        hold->setSwallowTouches(true);
        hold->onBegan = [this](eng::Touch* touch, eng::Event* event) {
            return touchBegan(touch, event);
        };
        hold->onMoved = [this](eng::Touch* touch, eng::Event* event) { touchMove(touch, event); };
        hold->onEnded = [this](eng::Touch* touch, eng::Event* event) { touchEnd(touch, event); };
        eng::Engine::get().eventHub().addWithNodePriority(hold, layout_);
    }

    GlobalInfo* account = GameContext::globalInfo;
    for (int i = 1; i <= MAX_LEVELS; ++i) {
        eng::ui::Widget* g = group(i);
        // Groups must be numbered without a gap: the first missing one ends the search, even if a
        // later number exists.
        if (!g) break;
        // Counted before the button is looked up, so a group without a button still gets its
        // grades and can still carry the arrow.
        levelCount_ = i;
        auto* button = eng::ui::findByName<eng::ui::Widget>(g, "BtnLevel");
        if (!button) {
            layout::missing(layoutName_, "Grp" + std::to_string(i) + "/BtnLevel");
            continue;
        }
        button->setTag(i);
        const int level = levelAt(i);
        // An id of 10000 or more counts as open without asking the account. A base id needs an
        // account that reports it open, and 0, the answer for a missing level, is closed.
        const bool open = level / kDifficultyStep != 0 ||
                          (level > 0 && account && account->isLevelOpen(level, -1));
        if (open) {
            // Only an open level gets a touch listener, so a dimmed button does not reach
            // onEnterLevel at all.
            button->setBright(true);
            button->addTouchEventListener([this](eng::Ref* sender, eng::ui::TouchKind kind) {
                onEnterLevel(sender, static_cast<int>(kind));
            });
            button->setHitRect(kLevelHitRect);
        } else {
            button->setBright(false);
        }
    }

    if (auto* close = layout::find<eng::ui::Widget>(layout_, layoutName_, "BtnClose")) {
        close->addTouchEventListener([this](eng::Ref*, eng::ui::TouchKind kind) {
            if (!GameContext::isTouchEventEnd(static_cast<int>(kind))) return;
            Audio::playEffect("BtnClose");
            // The explicit this-> is needed because the local variable close hides the method of
            // that name.
            this->close();
        });
    }

    arrow_ = ResourceManager::instance().makeSkeletonAnimation(ARROW, 0);
    if (arrow_) {
        // The panel's own reference keeps the arrow alive while it has no parent, both before it
        // is first placed and each time addProgressAnim takes it off the layout.
        arrow_->retain();
        arrow_->setName(ARROW);
        arrow_->setAnchorPoint({0.5f, 0.5f});
        arrow_->setAnimation(0, ARROW, true);
    } else {
        ENG_LOGW(kTag, "no skeleton %s: the chapter screen shows no arrow", ARROW);
    }

    updateLevelGrade();
    updateLevelProgress();
    updateRewardScene();
    return true;
}

int ChooseChapterPanel::levelAt(int index) const {
    return ResourceManager::instance().getLevelIdByChapterIndex(chapter_, index);
}

eng::ui::Widget* ChooseChapterPanel::group(int index) const {
    return layout_ ? eng::ui::findByName<eng::ui::Widget>(layout_, "Grp" + std::to_string(index))
                   : nullptr;
}

// Difficulties 0 to 2 map to the pictures Img1 to Img3. Without an account, a level or a record
// the picture is hidden.
void ChooseChapterPanel::updateLevelGrade() {
    GlobalInfo* account = GameContext::globalInfo;
    for (int i = 1; i <= levelCount_; ++i) {
        eng::ui::Widget* g = group(i);
        const int level = levelAt(i);
        for (int d = 0; d < kDifficulties; ++d) {
            auto* picture = eng::ui::findByName<eng::ui::Image>(g, "Img" + std::to_string(d + 1));
            if (!picture) continue;
            const LevelRecord* record =
                account && level > 0 ? account->getLevelRecord(level, d) : nullptr;
            // A grade out of the table's range is a bad record: no picture.
            const bool shown = record && record->grade >= 0 && record->grade <= 3;
            picture->setVisible(shown);
            if (shown)
                picture->loadTexture(Consts::GRADE_IMAGE_PATH_SMALL[record->grade],
                                     eng::ui::ResType::Frame);
        }
    }
}

// Finds the first level that is closed at the difficulty of the current progress and puts the
// arrow on the level before it. When the first level is already closed, no arrow is placed.
void ChooseChapterPanel::updateLevelProgress() {
    GlobalInfo* account = GameContext::globalInfo;
    if (!account) return;
    const int progress = account->getLevelProgress();
    const int difficulty = progress / kDifficultyStep;
    for (int i = 1; i <= levelCount_; ++i) {
        if (account->isLevelOpen(levelAt(i), difficulty)) continue;
        if (i > 1) addProgressAnim(i - 1);
        return;
    }
    // Reached when no level of the chapter is closed. The last level gets the arrow only if it is
    // the very next one to play: with a progress of 10011, the chapter's last base level must be
    // 12 and level 10012 must be open.
    if (levelCount_ > 0 &&
        ResourceManager::instance().getLastBaseLevelId(chapter_) ==
            progress % kDifficultyStep + 1 &&
        account->isLevelOpen(progress + 1, difficulty))
        addProgressAnim(levelCount_);
}

// The old place is cleared first, so a missing group or anchor leaves the arrow off the map and
// arrowGroup_ at 0.
void ChooseChapterPanel::addProgressAnim(int index) {
    if (!arrow_ || !layout_) return;
    if (arrow_->parent()) arrow_->removeFromParent();
    arrowGroup_ = 0;
    eng::ui::Widget* g = group(index);
    eng::Node* anchor = g ? g->getChildByName("Gp" + std::to_string(index)) : nullptr;
    if (!anchor && g) anchor = eng::ui::findByName<eng::Node>(g, "Gp" + std::to_string(index));
    if (!g || !anchor) return;
    const eng::Vec2 at = anchor->position();
    // The arrow becomes a child of the layout, not of the group, so the anchor's position is
    // scaled by hand: a group at (200, 100) with scale 0.5 and an anchor at (40, 20) puts the
    // arrow at (220, 110).
    arrow_->setPosition(g->position() + eng::Vec2(at.x * g->scaleX(), at.y * g->scaleY()));
    arrow_->setScaleX(g->scaleX());
    arrow_->setScaleY(g->scaleY());
    layout_->addChild(arrow_, ARROW_Z);
    arrowGroup_ = index;
}

void ChooseChapterPanel::updateRewardScene() {
    auto* chests = layout_ ? eng::ui::findByName<eng::ui::Widget>(layout_, "GrpBaoXiang") : nullptr;
    if (!chests) return;
    GlobalInfo* account = GameContext::globalInfo;
    for (eng::Node* child : chests->children()) {
        std::vector<std::string> parts;
        strsplit(child->name(), '_', parts);
        if (parts.size() < 3) {
            ENG_LOGW(kTag, "%s: chest \"%s\" is not named x_<scene>_open|close",
                     layoutName_.c_str(), child->name().c_str());
            continue;
        }
        // A name such as x_12_open splits into x, 12 and open. Once scene 12 is recorded, the open
        // node is hidden and the close node shown; without an account every scene counts as not
        // taken. A third part that is neither word leaves the node as it is.
        const bool taken = account && account->hasRewardScene(to_int(parts[1]));
        if (parts[2] == "open")
            child->setVisible(!taken);
        else if (parts[2] == "close")
            child->setVisible(taken);
    }
}

void ChooseChapterPanel::onEnterLevel(eng::Ref* sender, int type) {
    if (!GameContext::isTouchEventEnd(type)) return;
    Audio::playEffect("BtnClick");
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (!button) return;
    // The tag is the group number set in init, not a level id, so the id is looked up again here.
    const int level = levelAt(button->tag());
    if (level <= 0) return;
    GlobalInfo* account = GameContext::globalInfo;
    if (account && account->isLevelOpen(level, level / kDifficultyStep))
        GameContext::openPanel(kEntryPanel, std::to_string(level), -1, nullptr, false);
    else
        ActionCaster::instance()->castPromptTips(languageText(TEXT_CLOSED));
}

bool ChooseChapterPanel::touchBegan(eng::Touch*, eng::Event*) {
    return true;
}

void ChooseChapterPanel::touchMove(eng::Touch*, eng::Event*) {}

void ChooseChapterPanel::touchEnd(eng::Touch*, eng::Event*) {}

}  // namespace zib
