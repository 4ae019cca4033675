/*
 * Builds a scrolling list of pets over a touch-blocking backdrop and lets the player put pets on a
 * zone's expedition or take them off. The picker's init loads the list and a row template; setData
 * then clones the template once per listed pet, binds each clone to a pet id and sets which button
 * it shows. A tap goes from a row's button to choose or unchoose, which change the shared PetMgr
 * records and the row's own look. Rows hold no pet pointer: they ask PetMgr again each time, so a
 * row whose pet is gone does nothing. Closing takes the picker off the tree and then sends one
 * event.
 */
#include "screens/hero/pet_choose_panel.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "app/audio.h"
#include "app/consts.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/ref_containers.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/input/event_hub.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "gui/action_caster.h"
#include "gui/base_panel.h"
#include "gui/layout_widget.h"
#include "unit/pet_mgr.h"

namespace zib {

namespace {

constexpr const char* kTag = "pet";
constexpr float kIconX = 45;
constexpr float kIconY = 45;
constexpr float kStateX = 33;
constexpr float kStateY = 28;
constexpr int kZState = 99;
constexpr uint8_t kVeilAlpha = 100;

bool touchEnded(eng::ui::TouchKind kind) {
    return GameContext::isTouchEventEnd(static_cast<int>(kind));
}

}  // namespace

// ---- A row ---------------------------------------------------------------------------

PetChooseItem* PetChooseItem::create(eng::ui::Widget* row) {
    return eng::createAuto<PetChooseItem>(row);
}

// A null row is refused before anything is built, so create gives null for it. The row becomes a
// child of this item, and that is what keeps row_ and the two button pointers valid; they are not
// retained separately.
bool PetChooseItem::init(eng::ui::Widget* row) {
    if (!row || !eng::ui::Widget::init()) return false;
    setName("PetChooseItem");
    // With the anchor at the bottom left, the item's position is its lower edge, which the row
    // positions in initPetList count on.
    setAnchorPoint({0, 0});
    selected_ = false;
    row->setPosition({0, 0});
    addChild(row);
    row_ = row;
    setContentSize(row->contentSize());
    chooseButton_ = layout::find<eng::ui::Widget>(row, LAYOUT, "BtnChoose");
    if (chooseButton_) {
        chooseButton_->setTouchEnabled(true);
        chooseButton_->addTouchEventListener([this](eng::Ref*, eng::ui::TouchKind kind) {
            if (touchEnded(kind)) choose();
        });
    }
    // A row layout without an unchoose button is a row that only chooses.
    unchooseButton_ = eng::ui::findByName<eng::ui::Widget>(row, "BtnChoosed");
    if (unchooseButton_) {
        unchooseButton_->setTouchEnabled(true);
        unchooseButton_->addTouchEventListener([this](eng::Ref*, eng::ui::TouchKind kind) {
            if (touchEnded(kind)) unchoose();
        });
    }
    return true;
}

PetChooseItem::~PetChooseItem() = default;

PetSlot* PetChooseItem::pet() const {
    return bound_ ? PetMgr::instance()->getPet(petId_) : nullptr;
}

// The id and zone are stored before fillRow runs, because fillRow, or an override of it, finds its
// pet through pet(). A null pet unbinds the row and leaves its look as it was.
void PetChooseItem::setData(PetSlot* pet, int zone) {
    bound_ = pet != nullptr;
    petId_ = pet ? pet->id : 0;
    zone_ = zone;
    fillRow();
}

// May run again on the same row: the icon and the state mark are found by name and removed before
// new ones are added. Both are children of this item, not of row_, so they are looked up here.
void PetChooseItem::fillRow() {
    PetSlot* shown = pet();
    if (!shown || !row_) return;
    if (eng::Node* old = getChildByName("icon")) old->removeFromParent();
    if (eng::Sprite* icon =
            eng::Sprite::createWithSpriteFrameName("Icon/" + shown->icon + ".png")) {
        icon->setName("icon");
        icon->setPosition(kIconX, kIconY);
        addChild(icon, 1);
    }
    eng::ui::Text* name = BasePanel::getUIText(row_, "TxtName", true, 2);
    if (name) {
        name->setString(shown->name);
        // Colours count from 1 while the table counts from 0, so colour 3 takes RGB[2]. A value
        // outside 1 to 5 keeps the text colour the layout gave.
        if (shown->color >= 1 && shown->color <= 5)
            name->setTextColor(Consts::RGB[shown->color - 1]);
    }
    if (eng::ui::Text* note = BasePanel::getUIText(row_, "Txt1", true, 2)) {
        // Must follow the setString above, since it uses the width of the new name: a name at x
        // 100 that is 60 wide puts the note at 170.
        if (name) note->setPositionX(name->position().x + name->contentSize().width + 10);
        note->setVisible(false);
    }
    BasePanel::txOutline(row_, "TxtAblity", 2);
    if (eng::ui::Text* value = BasePanel::getUIText(row_, "TxtAblity_0", true, 2))
        value->setString(std::to_string(shown->talent(PetTalent::DISCOVER)));

    if (eng::Node* old = getChildByName("stateMark")) old->removeFromParent();
    // A busy pet loses both buttons here, but an idle one does not get them back; setSelected does
    // that, so it has to be called after setData. A state with neither frame hides the buttons and
    // shows no mark.
    if (shown->state != PetSlot::IDLE) {
        if (chooseButton_) chooseButton_->setVisible(false);
        if (unchooseButton_) unchooseButton_->setVisible(false);
        const char* frame = shown->state == PetSlot::IN_FORMATION    ? "Common/shangzhenzhong.png"
                            : shown->state == PetSlot::ON_EXPEDITION ? "Common/tansuozhong.png"
                                                                     : nullptr;
        if (eng::Sprite* mark = frame ? eng::Sprite::createWithSpriteFrameName(frame) : nullptr) {
            mark->setName("stateMark");
            mark->setPosition(kStateX, kStateY);
            addChild(mark, kZState);
        }
    }
}

void PetChooseItem::setSelected(bool selected) {
    selected_ = selected;
    const PetSlot* shown = pet();
    const bool free = !shown || shown->state == PetSlot::IDLE;
    if (chooseButton_) chooseButton_->setVisible(free && !selected);
    if (unchooseButton_) unchooseButton_->setVisible(free && selected);
}

void PetChooseItem::choose() {
    Audio::playEffect("BtnClick");
    PetSlot* shown = pet();
    if (!shown) return;
    PetMgr* pets = PetMgr::instance();
    // Tested before the pet is added: with three pets on the expedition a fourth is accepted, with
    // four the tip appears and neither the row nor the records change.
    if (pets->getPetDiscover(zone_)->discoverPetList.size() >= static_cast<size_t>(MAX_PETS)) {
        ActionCaster::instance()->castPromptTips(languageText(TEXT_FULL));
        return;
    }
    // The buttons follow the choice; the pet's state changes after, so the
    // row keeps its unchoose button for as long as the picker is open.
    setSelected(true);
    pets->addDiscoverPet(zone_, shown->id);
}

void PetChooseItem::unchoose() {
    Audio::playEffect("BtnClick");
    PetSlot* shown = pet();
    if (!shown) return;
    // The reverse of the order in choose: setSelected reads the pet's state to decide whether a
    // button may show, so the pet has to be off the expedition first for the choose button to
    // return.
    PetMgr::instance()->removeDiscoverPet(zone_, shown->id);
    setSelected(false);
}

// ---- The list ------------------------------------------------------------------------

PetChoosePanel* PetChoosePanel::create() {
    return eng::createAuto<PetChoosePanel>();
}

// A layout that cannot be built is not a failure: the result is still true, and initPetList adds
// nothing while the list or the row template is null.
bool PetChoosePanel::init() {
    if (!eng::ui::Widget::init()) return false;
    setName("PetChoosePanel");
    // A backdrop over the visible rect: nothing under the picker is touched.
    const eng::Rect& visible = VisibleRect::getVisibleRect();
    if (auto* back = eng::ui::Widget::create()) {
        back->setName("back");
        back->setAnchorPoint({0.5f, 0.5f});
        back->setContentSize(visible.size);
        back->setTouchEnabled(true);
        back->setSwallowTouches(true);
        if (auto* veil = eng::ColorLayer::create(eng::Color4B(255, 255, 255, kVeilAlpha),
                                                 visible.size.width, visible.size.height)) {
            veil->setPosition(eng::Vec2(0, 0) - VisibleRect::getContentOrigin());
            back->addChild(veil);
        }
        addChild(back);
    }
    root_ = zccs::getCCSUICfg(LAYOUT);
    if (!root_) {
        ENG_LOGW(kTag, "%s cannot be built: the picker lists nothing", LAYOUT);
        return true;
    }
    root_->retain();
    root_->setAnchorPoint({0.5f, 0.5f});
    root_->setPosition({0, 0});
    addChild(root_);
    BasePanel::txOutline(root_, "TxtTitle_0_0", 2);
    list_ = layout::find<eng::ui::ScrollPane>(root_, LAYOUT, "RGrpSet");
    if (list_) {
        list_->retain();
        list_->setClippingEnabled(true);
        list_->setSwallowTouches(false);
    }
    // The template is never added to the tree, so the reference taken here is what the picker
    // keeps it by. Rows are made from clones of it.
    rowTemplate_ = zccs::getCCSUICfg(PetChooseItem::LAYOUT);
    if (rowTemplate_)
        rowTemplate_->retain();
    else
        ENG_LOGW(kTag, "%s cannot be built: the picker lists nothing", PetChooseItem::LAYOUT);
    if (auto* button = layout::find<eng::ui::Widget>(root_, LAYOUT, "BtnSell"))
        button->addTouchEventListener([this](eng::Ref*, eng::ui::TouchKind kind) {
            if (touchEnded(kind)) close();
        });
    return true;
}

PetChoosePanel::~PetChoosePanel() {
    // The picker asks no server time, so it leaves any clock request alone:
    // the screen beneath may be waiting for one.
    if (root_) root_->release();
    if (rowTemplate_) rowTemplate_->release();
    if (list_) list_->release();
    root_ = nullptr;
    rowTemplate_ = nullptr;
    list_ = nullptr;
}

// The new widgets are retained before the old ones are released, so passing a widget that is
// already held cannot destroy it in between. Null clears that member. Nothing is added to the tree
// here; that is left to the caller.
void PetChoosePanel::keepLayout(eng::ui::Widget* root, eng::ui::ScrollPane* list,
                                eng::ui::Widget* rowTemplate) {
    if (root) root->retain();
    if (list) list->retain();
    if (rowTemplate) rowTemplate->retain();
    if (root_) root_->release();
    if (list_) list_->release();
    if (rowTemplate_) rowTemplate_->release();
    root_ = root;
    list_ = list;
    rowTemplate_ = rowTemplate;
}

void PetChoosePanel::setData(int zone) {
    initPetList(zone);
}

std::vector<PetSlot*> PetChoosePanel::petList(int /*zone*/) {
    return PetMgr::instance()->getHasDiscoverTalentPetList();
}

PetChooseItem* PetChoosePanel::makeRow(eng::ui::Widget* row) {
    return PetChooseItem::create(row);
}

bool PetChoosePanel::isChosen(const PetSlot& pet, int zone) {
    return pet.discoverChapterId == zone;
}

void PetChoosePanel::initPetList(int zone) {
    if (!list_ || !rowTemplate_) return;
    const std::vector<PetSlot*> pets = petList(zone);
    list_->jumpToTop();
    const eng::Size view = list_->contentSize();
    // The content is never shorter than the view, so a short list still starts at the top. In a
    // view 400 high, 3 pets need 231 and the height stays 400; 10 pets make it 770.
    const float height =
        std::max(view.height, std::floor(static_cast<float>(pets.size()) * ROW_PITCH));
    list_->setInnerContainerSize({view.width, height});
    for (size_t i = 0; i < pets.size(); ++i) {
        if (!pets[i]) continue;
        PetChooseItem* row = makeRow(rowTemplate_->clone());
        if (!row) continue;
        // Counted down from the top edge: at height 400 the first rows sit at 323, 246 and 169; at
        // 770 the tenth sits at 0. A null pet skipped above still uses up its place.
        row->setPositionY(height - static_cast<float>(i + 1) * ROW_PITCH);
        row->setData(pets[i], zone);
        // Comes after setData because the buttons depend on the bound pet's state: a pet that is
        // not idle shows neither, even when it is chosen.
        row->setSelected(isChosen(*pets[i], zone));
        list_->addChild(row);
    }
    list_->jumpToTop();
}

std::vector<PetChooseItem*> PetChoosePanel::rows() const {
    std::vector<PetChooseItem*> out;
    if (!list_) return out;
    for (eng::Node* n : list_->children())
        if (auto* row = dynamic_cast<PetChooseItem*>(n)) out.push_back(row);
    return out;
}

void PetChoosePanel::close() {
    Audio::playEffect("BtnClick");
    // The handler belongs to a widget of this picker: it stays alive until
    // the dispatch below is done.
    eng::RefPtr<PetChoosePanel> keep(this);
    removeFromParent();
    // Sent after the removal, so listeners find the picker already off the tree while keep still
    // holds it.
    eng::Engine::get().eventHub().dispatchCustom(CLOSED_EVENT);
}

}  // namespace zib
