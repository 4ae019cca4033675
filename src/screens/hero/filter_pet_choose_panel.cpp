/*
 * Builds the picker's widgets and keeps the chosen ids in step with what the rows show. setFilter
 * stores the caller's terms and calls initPetList, which gathers the matching pets and gives the
 * rows a callback into rowAsks. A tap on a row runs select, which asks rowAsks first and changes
 * the row only on a true answer, so chosen_ is updated before the row is. A tap outside, the close
 * button, a full auto-closing choice and an empty list that may close end in close, where the
 * callback runs before the picker leaves its parent.
 */
#include "screens/hero/filter_pet_choose_panel.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "app/audio.h"
#include "app/consts.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "engine/base/log.h"
#include "engine/base/ref_containers.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "gui/base_panel.h"
#include "gui/layout_widget.h"
#include "unit/pet_mgr.h"
#include "util/utils.h"

namespace zib {

namespace {

constexpr const char* kTag = "pet";
constexpr float kIconX = 45;
constexpr float kIconY = 37;
constexpr int kTalentKinds = 4;

bool touchEnded(eng::ui::TouchKind kind) {
    return GameContext::isTouchEventEnd(static_cast<int>(kind));
}

// Colours the whole subtree by recursion, so pictures nested under the node change with it. A null
// node is passed over, which lets fillRow hand in the result of a failed lookup.
void tint(eng::Node* node, const eng::Color3B& colour) {
    if (!node) return;
    node->setColor(colour);
    for (eng::Node* child : node->children()) tint(child, colour);
}

}  // namespace

// ---- A row ---------------------------------------------------------------------------

FilterPetChooseItem* FilterPetChooseItem::create(eng::ui::Widget* row) {
    return eng::createAuto<FilterPetChooseItem>(row);
}

bool FilterPetChooseItem::init(eng::ui::Widget* row) {
    if (!PetChooseItem::init(row)) return false;
    setName("FilterPetChooseItem");
    setSelected(false);
    return true;
}

FilterPetChooseItem::~FilterPetChooseItem() {
    callback_ = nullptr;
}

// The sound comes first, so a refused tap still clicks. rowAsks reads the row's current state to
// tell a choose from an unchoose, so setSelected has to wait until the callback has answered.
void FilterPetChooseItem::select(bool selected) {
    Audio::playEffect("BtnClick");
    // The callback may close the picker or list it again, which lets go of
    // this row: it stays alive until its buttons have followed the answer.
    eng::RefPtr<FilterPetChooseItem> keep(this);
    if (callback_ && !callback_(pet())) return;
    setSelected(selected);
}

void FilterPetChooseItem::choose() {
    select(true);
}

void FilterPetChooseItem::unchoose() {
    select(false);
}

void FilterPetChooseItem::fillRow() {
    PetSlot* shown = pet();
    if (!shown || !row()) return;
    // A refill takes the earlier icon off first; otherwise a second one would be stacked on the
    // same spot under the same name.
    if (eng::Node* old = getChildByName("icon")) old->removeFromParent();
    if (eng::Sprite* icon =
            eng::Sprite::createWithSpriteFrameName("Icon/" + shown->icon + ".png")) {
        icon->setName("icon");
        icon->setPosition(kIconX, kIconY);
        addChild(icon, 1);
    }
    if (eng::ui::Text* level = BasePanel::getUIText(row(), "TxtLevel", true, 2))
        level->setString(std::to_string(shown->level));
    if (eng::ui::Text* growth = BasePanel::getUIText(row(), "TxtGrowthRate", true, 2))
        growth->setString(zib::to_string(shown->growth));
    // Talent types 0 to 3 match ImgSkill0 to ImgSkill3. A pet with types 1 and 3 gets white on
    // those two and grey on 0 and 2; white is set outright so that a refilled row loses its old
    // grey.
    for (int kind = 0; kind < kTalentKinds; ++kind) {
        const bool has = std::any_of(shown->talents.begin(), shown->talents.end(),
                                     [kind](const PetTalent& t) { return t.type == kind; });
        eng::Node* picture = eng::ui::findByName(row(), "ImgSkill" + std::to_string(kind));
        tint(picture, has ? eng::Color3B{255, 255, 255} : Consts::DRAK_GRAY);
    }
}

// ---- The list ------------------------------------------------------------------------

FilterPetChoosePanel* FilterPetChoosePanel::create() {
    return eng::createAuto<FilterPetChoosePanel>();
}

bool FilterPetChoosePanel::init() {
    if (!eng::ui::Widget::init()) return false;
    setName("FilterPetChoosePanel");
    eng::ui::Widget* root = zccs::getCCSUICfg(LAYOUT);
    // A missing layout does not fail init: the picker is still created, with its backdrop and no
    // list.
    if (!root) {
        ENG_LOGW(kTag, "%s cannot be built: the picker lists nothing", LAYOUT);
        BasePanel::createBack(this, Consts::PANEL_BACK_WHITE, true);
        return true;
    }
    root->setAnchorPoint({0.5f, 0.5f});
    root->setPosition({0, 0});
    addChild(root);
    // A tap outside the picker's box lands on the root and closes it.
    root->setTouchEnabled(true);
    root->addTouchEventListener([this](eng::Ref*, eng::ui::TouchKind kind) {
        if (touchEnded(kind)) close();
    });
    eng::ui::Widget* box = layout::find<eng::ui::Widget>(root, LAYOUT, "GrpBeset");
    // The box's picture swallows touches, so a tap on it does not reach the root's listener and
    // close the picker.
    if (auto* picture = layout::find<eng::ui::Widget>(box, LAYOUT, "ImgIcon1")) {
        picture->setTouchEnabled(true);
        picture->setSwallowTouches(true);
    }
    BasePanel::createBack(this, Consts::PANEL_BACK_WHITE, true);
    for (const char* title : {"TxtTitle", "TxtTitle_0", "TxtTitle_0_1", "TxtTitle_0_2"})
        BasePanel::txOutline(box, title, 2);
    auto* list = layout::find<eng::ui::ScrollPane>(box, LAYOUT, "RGrpSet");
    if (list) {
        list->setClippingEnabled(true);
        list->setSwallowTouches(false);
    }
    eng::ui::Widget* rowTemplate = zccs::getCCSUICfg(FilterPetChooseItem::LAYOUT);
    if (!rowTemplate)
        ENG_LOGW(kTag, "%s cannot be built: the picker lists nothing", FilterPetChooseItem::LAYOUT);
    keepLayout(root, list, rowTemplate);
    if (auto* button = eng::ui::findByName<eng::ui::Widget>(root, "BtnClose")) {
        button->setTouchEnabled(true);
        button->addTouchEventListener([this](eng::Ref*, eng::ui::TouchKind kind) {
            if (touchEnded(kind)) close();
        });
    }
    return true;
}

FilterPetChoosePanel::~FilterPetChoosePanel() {
    filter_ = nullptr;
    closeCallback_ = nullptr;
    chosen_.clear();
}

// The list is rebuilt inside this call and may close the picker before it returns, so a close
// callback has to be set beforehand if the empty case is to reach it.
void FilterPetChoosePanel::setFilter(Filter filter, int maxCount, bool autoClose,
                                     bool closeWhenEmpty) {
    filter_ = std::move(filter);
    maxCount_ = maxCount;
    autoClose_ = autoClose;
    closeWhenEmpty_ = closeWhenEmpty;
    initPetList(0);
}

void FilterPetChoosePanel::initPetList(int /*unused*/) {
    chosen_.clear();
    eng::ui::ScrollPane* list = petList();
    if (list) list->removeAllChildren();
    std::vector<PetSlot*> listed;
    for (const auto& entry : PetMgr::instance()->getPets())
        if (PetSlot* pet = entry.second.get();
            pet && pet->state == PetSlot::IDLE && (!filter_ || filter_(*pet)))
            listed.push_back(pet);
    // Counts the pets that passed the filter, even when no row can be built for them.
    listedCount_ = static_cast<int>(listed.size());
    if (closeWhenEmpty_ && listed.empty()) {
        close();
        return;
    }
    eng::ui::Widget* rowTemplate = this->rowTemplate();
    if (!list || !rowTemplate) return;
    const float h = rowTemplate->contentSize().height;
    const eng::Size view = list->contentSize();
    // The inner area is at least as tall as the view, so a short list still hangs from the top.
    // With rows 90 high and a view of 400, three pets give 400 and rows at 310, 220 and 130; six
    // give 540 and the last row at 0.
    const float inner = std::floor(std::max(static_cast<float>(listed.size()) * h, view.height));
    list->setInnerContainerSize({view.width, inner});
    for (size_t i = 0; i < listed.size(); ++i) {
        FilterPetChooseItem* row = FilterPetChooseItem::create(rowTemplate->clone());
        if (!row) continue;
        row->setPositionY(inner - static_cast<float>(i + 1) * h);
        // The row holds this callback itself, so the captured row pointer is valid whenever the
        // callback runs.
        row->setCallback([this, row](PetSlot* pet) { return rowAsks(row, pet); });
        row->setData(listed[i], 0);
        list->addChild(row);
    }
    list->jumpToTop();
}

// Answers for a row that has not changed yet: a selected row is being unchosen, which is allowed
// even at the limit.
bool FilterPetChoosePanel::rowAsks(FilterPetChooseItem* row, PetSlot* pet) {
    if (!pet) return false;
    if (row->isSelected()) {
        chosen_.erase(std::remove(chosen_.begin(), chosen_.end(), pet->id), chosen_.end());
        return true;
    }
    // With a limit of 2, a third pet is refused until one of the two is unchosen; nothing is
    // swapped out. A limit of 0 refuses every choose.
    if (static_cast<int>(chosen_.size()) >= maxCount_) return false;
    chosen_.push_back(pet->id);
    // The id is already in chosen_ here, so the close callback reads the complete choice.
    if (autoClose_ && static_cast<int>(chosen_.size()) >= maxCount_) close();
    return true;
}

std::vector<PetSlot*> FilterPetChoosePanel::chosenPets() const {
    std::vector<PetSlot*> out;
    for (int id : chosen_)
        if (PetSlot* pet = PetMgr::instance()->getPet(id)) out.push_back(pet);
    return out;
}

void FilterPetChoosePanel::close() {
    Audio::playEffect("BtnClick");
    // The caller's callback may let go of the picker: it stays alive until
    // it is off the screen.
    eng::RefPtr<FilterPetChoosePanel> keep(this);
    if (closeCallback_) closeCallback_(this);
    removeFromParent();
}

}  // namespace zib
