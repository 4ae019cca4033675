/*
 * Fills the pet list screen from PetMgr's pets, ranked by combat power, and hands the player's
 * choices back to PetMgr. Building the list also selects its first pet; later a row click runs the
 * row's callback into setCurPet, which redraws the detail and moves the selection mark. Changes
 * travel by two custom events: a level-up makes the rows recompute their power, and a
 * decomposition makes the panel rebuild its list. Rows and panel remember pet ids and look the pet
 * up again when they need it. The panel holds references on its rows, row template and tips, and
 * its destructor gives them back.
 */
#include "screens/hero/pet_prop_panel.h"

#include <algorithm>
#include <cmath>
#include <new>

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
#include "engine/nodes/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/lookup.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "gui/action_caster.h"
#include "gui/layout_widget.h"
#include "items/bag_mgr.h"
#include "unit/base_sprite.h"
#include "unit/pet_mgr.h"
#include "util/utils.h"

namespace zib {

namespace {

constexpr const char* kTag = "pet";
constexpr eng::Color4B kBlack{0, 0, 0, 255};
constexpr eng::Color3B kWhite{255, 255, 255};
constexpr eng::Color3B kDim{166, 166, 166};
// Where a row shows its icon, its selection and its state.
constexpr float kIconX = 40;
constexpr float kIconY = 45;
constexpr float kStateX = 33;
constexpr float kStateY = 28;
constexpr int kZState = 99;
constexpr int kZTips = 999;

// The engine passes a typed touch kind while GameContext tests plain ints, so the handlers here
// convert through this one helper and act only once a touch has ended.
bool touchEnded(eng::ui::TouchKind kind) {
    return GameContext::isTouchEventEnd(static_cast<int>(kind));
}

void setText(eng::ui::Text* text, const std::string& value) {
    if (text) text->setString(value);
}

// The owned pets, the strongest first.
std::vector<PetSlot*> petsByPower() {
    // The power is worked out once per pet and kept beside it, so the sort compares ready numbers
    // instead of calling calCombat for every comparison.
    std::vector<std::pair<int, PetSlot*>> ranked;
    for (const auto& entry : PetMgr::instance()->getPets())
        ranked.emplace_back(PetMgr::calCombat(*entry.second).power, entry.second.get());
    // A stable sort keeps pets of equal power in the order getPets gives them, so equal rows do
    // not change places merely because the list was rebuilt.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<PetSlot*> pets;
    pets.reserve(ranked.size());
    for (const auto& r : ranked) pets.push_back(r.second);
    return pets;
}

bool hasTalent(const PetSlot& pet, int kind) {
    return std::any_of(pet.talents.begin(), pet.talents.end(),
                       [kind](const PetTalent& t) { return t.type == kind; });
}

// A template scale, 1 when the row has none (or a useless one).
float templateScale(int tempId, const char* key) {
    const eng::ValueMap& temp = PetMgr::getPetPropTemp(tempId);
    const eng::Value* v = temp.find(key);
    const float scale = v && v->isNumber() ? v->asFloat() : 1.0f;
    // A zero, negative, infinite or NaN scale would make the figure vanish, flip or break its
    // transform, so such a value counts as 1. A row with 0.8 gives 0.8, one with -2 gives 1.
    return std::isfinite(scale) && scale > 0 ? scale : 1.0f;
}

}  // namespace

// ---- A row ---------------------------------------------------------------------

PetPropItem* PetPropItem::create(eng::ui::Widget* row) {
    return eng::createAuto<PetPropItem>(row);
}

// Wraps the given row in an item of the same size. The item itself takes no touches, so a click
// lands on the row inside it, and that stays untouchable until setPet installs its handler.
// Missing texts or marks are tolerated: later code tests each pointer.
bool PetPropItem::init(eng::ui::Widget* row) {
    if (!row || !eng::ui::Widget::init()) return false;
    setName("PetPropItem");
    setAnchorPoint({0, 0});
    setTouchEnabled(false);
    row->setPosition({0, 0});
    row->setTouchEnabled(false);
    addChild(row);
    row_ = row;
    setContentSize(row->contentSize());
    capNum_ = layout::find<eng::ui::Text>(row, LAYOUT, "TxtCapNum");
    decomposeButton_ = layout::find<eng::ui::Widget>(row, LAYOUT, "BtnDecompose");

    selectMark_ = eng::Sprite::createWithSpriteFrameName("Common/iselected.png");
    if (selectMark_) {
        selectMark_->setName("selectMark");
        selectMark_->setPosition(kIconX, kIconY);
        selectMark_->setVisible(false);
        // Drawn at 98, one below the state mark at 99, so the selection never covers the state.
        addChild(selectMark_, kZState - 1);
    }
    stateMark_ = eng::ui::Image::create();
    if (stateMark_) {
        stateMark_->setName("stateMark");
        stateMark_->setPosition({kStateX, kStateY});
        stateMark_->setVisible(false);
        addChild(stateMark_, kZState);
    }

    // Every listed row hears the event, whichever pet was levelled, and recomputes only its power
    // text. The capture of this is why the destructor has to take the listener off the hub.
    levelUpListener_ = eng::CustomListener::create(LEVEL_UP_EVENT, [this](eng::EventCustom*) {
        PetSlot* shown = pet();
        if (shown && capNum_) capNum_->setString(std::to_string(PetMgr::calCombat(*shown).power));
    });
    // A listener the hub refused is forgotten here, so the destructor does not try to remove
    // something that was never registered.
    if (!eng::Engine::get().eventHub().addWithFixedPriority(levelUpListener_, 1, this))
        levelUpListener_ = nullptr;
    return true;
}

PetPropItem::~PetPropItem() {
    if (levelUpListener_) {
        // The engine may already be gone when the last row dies at shutdown, so the current one is
        // asked for and tested.
        if (eng::Engine* engine = eng::Engine::current())
            engine->eventHub().remove(levelUpListener_);
        levelUpListener_ = nullptr;
    }
}

// The flag, not the id, tells whether a pet is bound, because an unbound row stores id 0. The
// result is also null once PetMgr no longer knows the id.
PetSlot* PetPropItem::pet() const {
    return bound_ ? PetMgr::instance()->getPet(petId_) : nullptr;
}

// The id must be stored before updateData, which finds the pet through it. Calling this again
// replaces the icon and the touch handler; a null pet leaves the row unbound, without an icon, and
// its clicks then only make a sound.
void PetPropItem::setPet(PetSlot* pet, SelectCallback callback) {
    bound_ = pet != nullptr;
    petId_ = pet ? pet->id : 0;
    updateData();
    if (icon_) icon_->removeFromParent();
    icon_ = nullptr;
    if (pet) {
        icon_ = eng::Sprite::createWithSpriteFrameName("Icon/" + pet->icon + ".png");
        if (icon_) {
            icon_->setName("icon");
            icon_->setPosition(kIconX, kIconY);
            addChild(icon_, 1);
        }
    }
    if (row_) {
        row_->setTouchEnabled(true);
        row_->addTouchEventListener(
            [this, callback = std::move(callback)](eng::Ref*, eng::ui::TouchKind kind) {
                // Other touch phases arrive here too; without this test one press would play the
                // sound and select the pet several times.
                if (!touchEnded(kind)) return;
                Audio::playEffect("BtnClick");
                if (callback && bound_) callback(petId_);
            });
    }
    if (decomposeButton_) {
        // The button starts hidden and setSelected brings it up, so a pet has to be selected
        // before it can be taken apart.
        decomposeButton_->setVisible(false);
        decomposeButton_->addClickEventListener([this](eng::Ref*) { decompose(); });
    }
}

// Reads the pet afresh, so it can be called again after the state, name or power changed. It
// returns without touching the texts when the pet is gone, and the old ones stay.
void PetPropItem::updateData() {
    PetSlot* shown = pet();
    if (!row_ || !shown) return;
    if (eng::ui::Text* name = BasePanel::getUIText(row_, "TxtProp", true, 2)) {
        name->setString(shown->name);
        // Colours run from 1 to 5 and index the table from 0, so colour 3 takes RGB[2]. Any other
        // number keeps the layout's own text colour instead of reading outside the table.
        if (shown->color >= 1 && shown->color <= 5)
            name->setTextColor(Consts::RGB[shown->color - 1]);
    }
    BasePanel::txOutline(row_, "TxtCap", 2);
    if (capNum_) {
        capNum_->enableOutline(kBlack, 2);
        capNum_->setString(std::to_string(PetMgr::calCombat(*shown).power));
    }
    // The layout's own state widget stays hidden because the stateMark_ image shows the state in
    // its place.
    if (auto* state = eng::ui::findByName<eng::ui::Widget>(row_, "TxtState"))
        state->setVisible(false);
    if (stateMark_) {
        // Only these two states have a picture. Any other one hides the mark, which matters when a
        // pet has left the formation and the row is refreshed.
        if (shown->state == PetSlot::IN_FORMATION || shown->state == PetSlot::ON_EXPEDITION) {
            stateMark_->loadTexture(shown->state == PetSlot::IN_FORMATION
                                        ? "Common/shangzhenzhong.png"
                                        : "Common/tansuozhong.png",
                                    eng::ui::ResType::Frame);
            stateMark_->setVisible(true);
        } else {
            stateMark_->setVisible(false);
        }
    }
}

void PetPropItem::setSelected(bool selected) {
    if (selectMark_) selectMark_->setVisible(selected);
    if (decomposeButton_) decomposeButton_->setVisible(selected);
}

void PetPropItem::decompose() {
    PetSlot* shown = pet();
    if (!shown) return;
    ActionCaster* caster = ActionCaster::instance();
    // Zero means no objection. The first matching reason wins, so the only owned pet, when it also
    // stands in the formation, is refused with text 520 and not with 522.
    int refusal = 0;
    if (shown->state == PetSlot::ON_EXPEDITION)
        refusal = TEXT_ON_EXPEDITION;
    else if (shown->state == PetSlot::IN_FORMATION)
        refusal = TEXT_IN_FORMATION;
    else if (shown->tempId == PetMgr::EXACT_TEMPLATE)
        refusal = TEXT_KEPT_PET;
    else if (PetMgr::instance()->getPets().size() == 1)
        refusal = TEXT_ONLY_PET;
    if (refusal) {
        caster->castPromptTips(languageText(refusal));
        return;
    }
    const int souls = PetMgr::getDecomposeSoulNum(*shown);
    // The alert holds the row: a yes after the list was rebuilt (or the
    // screen closed) still finds a live row, and the pet is looked up again.
    eng::RefPtr<PetPropItem> self(this);
    // The id is copied now because the answer comes later, when the row's own petId_ could have
    // been bound to another pet.
    const int petId = petId_;
    caster->showAlert(
        nullptr, languageText(TEXT_DECOMPOSE, {{"num", std::to_string(souls)}}),
        [self, petId] {
            PetMgr* pets = PetMgr::instance();
            PetSlot* slot = pets->getPet(petId);
            // The pet may have gone while the question was open, or removePet may refuse; in both
            // cases nothing changed, so no rebuild is asked for.
            if (!slot || !pets->removePet(slot, true)) return;
            // The rebuild below removes this very row from the list; the
            // reference held here keeps it alive until the handler returns.
            eng::RefPtr<PetPropItem> keep = self;
            eng::Engine::get().eventHub().dispatchCustom(LIST_EVENT);
        },
        nullptr);
}

// ---- The talent tips ----------------------------------------------------------------

PetTalentTips* PetTalentTips::create() {
    return eng::createAuto<PetTalentTips>();
}

bool PetTalentTips::init() {
    if (!eng::ui::Widget::init()) return false;
    setName("PetTalentTips");
    const eng::Rect visible = VisibleRect::getVisibleRect();
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(visible.size);
    root_ = zccs::getCCSUICfg(LAYOUT);
    if (!root_) {
        // A missing layout is not a failure: the widget exists without content, and setData then
        // returns at once, so the panel can go on using it.
        ENG_LOGW(kTag, "%s cannot be built: the talents are not explained", LAYOUT);
        return true;
    }
    // This reference comes on top of the one the parent takes in addChild, and the destructor
    // releases exactly this one.
    root_->retain();
    root_->setPosition({0, 0});
    root_->setTouchEnabled(true);
    // Swallowing keeps the touch that closes the tips from also reaching the list or the buttons
    // beneath them.
    root_->setSwallowTouches(true);
    root_->addTouchEventListener([this](eng::Ref*, eng::ui::TouchKind kind) {
        if (!touchEnded(kind)) return;
        Audio::playEffect("BtnClose");
        setVisible(false);
    });
    addChild(root_);
    return true;
}

PetTalentTips::~PetTalentTips() {
    if (root_) root_->release();
    root_ = nullptr;
}

// The kind is an offset into two runs of language texts: kind 2 shows text 83 as the name and 87
// as the description. Kinds are expected from 0 to 3; a 4 would read the first description as a
// name.
void PetTalentTips::setData(int kind) {
    if (!root_) return;
    setText(BasePanel::getUIText(root_, "TxtName", true, 2), languageText(TEXT_NAME + kind));
    setText(BasePanel::getUIText(root_, "TxtDes", true, 2), languageText(TEXT_DES + kind));
}

// ---- The panel --------------------------------------------------------------------------

bool PetPropPanel::init() {
    // Only a failing base stops the panel. Without its layout it still opens, but returns before
    // the list, the tips and the listener are made, so these members may be null everywhere else.
    if (!BasePanel::init()) return false;
    setName(kName);
    root_ = layout::attach(this, LAYOUT, kPanelId);
    if (!root_) return true;
    list_ = layout::find<eng::ui::ScrollPane>(root_, LAYOUT, "Petlist");
    if (list_) {
        // The list keeps its own touch: with more pets than it shows at once
        // it must scroll to reach them.
        list_->setClippingEnabled(true);
        list_->setLocalZOrder(2);
    }
    rowTemplate_ = zccs::getCCSUICfg(PetPropItem::LAYOUT);
    // The template never joins the scene; each row is a clone of it. Without this reference the
    // autoreleased widget would be gone before the next rebuild.
    if (rowTemplate_)
        rowTemplate_->retain();
    else
        ENG_LOGW(kTag, "%s cannot be built: the pet list stays empty", PetPropItem::LAYOUT);
    grpPet_ = layout::find<eng::ui::Widget>(root_, LAYOUT, "GrpPet");
    levelText_ = layout::find<eng::ui::Text>(root_, LAYOUT, "TxtPetLV");
    nameText_ = layout::find<eng::ui::Text>(root_, LAYOUT, "TxtPetName");
    numText_ = layout::find<eng::ui::Text>(root_, LAYOUT, "TxtPetNum");
    for (const char* name :
         {"TxtPetLV", "TxtPetName", "TxtTilte0", "TxtTilte5", "TxtPetNum", "TxtPetNumDes",
          "TxtTilte1", "TxtTilte2", "TxtTilte3", "TxtTilte4", "TxtTilte6"})
        txOutline(root_, name, 2);

    if (auto* button = layout::find<eng::ui::Widget>(root_, LAYOUT, "Btnupgrade"))
        button->addTouchEventListener([this](eng::Ref*, eng::ui::TouchKind kind) {
            if (touchEnded(kind)) levelUp();
        });
    if (auto* button = layout::find<eng::ui::Widget>(root_, LAYOUT, "BtnGhost"))
        button->addTouchEventListener([this](eng::Ref*, eng::ui::TouchKind kind) {
            if (touchEnded(kind)) openSoulShop();
        });
    for (int k = 0; k < TALENT_KINDS; ++k) {
        auto* button = layout::find<eng::ui::Widget>(root_, LAYOUT, "BtnPet" + std::to_string(k));
        if (!button) continue;
        button->setTag(k);
        button->addTouchEventListener([this, k](eng::Ref*, eng::ui::TouchKind kind) {
            if (!touchEnded(kind)) return;
            Audio::playEffect("BtnClick");
            changeVisibleTips(k);
        });
    }

    tips_ = PetTalentTips::create();
    if (tips_) {
        tips_->retain();
        tips_->setPosition(VisibleRect::center());
        tips_->setVisible(false);
        // The tips hang on the scene, not on the panel, so that they can lie over everything at
        // 999. For the same reason they do not leave together with the panel, and the destructor
        // removes them itself.
        if (GameContext::curScene) GameContext::curScene->addChild(tips_, kZTips);
    }

    updatePetList(true);
    // Reached once per opening, since list rebuilds do not pass here. With 39 pets nothing is
    // said, with 40 the warning appears.
    if (PetMgr::instance()->getPets().size() >= static_cast<size_t>(MANY_PETS))
        ActionCaster::instance()->showSimpleAlert(nullptr, languageText(TEXT_MANY_PETS), nullptr);

    listListener_ = eng::CustomListener::create(
        PetPropItem::LIST_EVENT, [this](eng::EventCustom*) { updatePetList(false); });
    if (!eng::Engine::get().eventHub().addWithFixedPriority(listListener_, 1, this))
        listListener_ = nullptr;
    return true;
}

PetPropPanel::~PetPropPanel() {
    eng::Engine* engine = eng::Engine::current();
    if (listListener_ && engine) engine->eventHub().remove(listListener_);
    listListener_ = nullptr;
    // Gives back the reference updatePetList took for each row; one that a decompose handler still
    // holds lives on until that handler lets go.
    for (PetPropItem* row : rows_) row->release();
    rows_.clear();
    if (rowTemplate_) rowTemplate_->release();
    rowTemplate_ = nullptr;
    // Pending pet changes are flushed when the screen goes. The context's pointer is tested
    // because the manager may already be gone.
    if (PetMgr* pets = GameContext::petMgr) pets->flush(false);
    if (tips_) {
        tips_->removeFromParent();
        tips_->release();
    }
    tips_ = nullptr;
}

void PetPropPanel::updatePetList(bool jumpToTop) {
    if (!list_) return;
    // The rows leave the list; one of them may be the row whose handler
    // asked for this rebuild, and it holds itself until that returns.
    list_->innerContainer()->removeAllChildren();
    // The swap empties rows_ before anything is released, so code that runs while a row dies never
    // meets a released pointer in the member.
    std::vector<PetPropItem*> old;
    old.swap(rows_);
    for (PetPropItem* row : old) row->release();

    const std::vector<PetSlot*> pets = petsByPower();
    const eng::Size view = list_->contentSize();
    // The inner container is never lower than the view, so a short list still starts at the top.
    // With a view 400 high, 3 pets need 246 and get 400, while 10 pets get 820.
    const float height =
        std::max(view.height, std::floor(static_cast<float>(pets.size()) * ROW_PITCH));
    list_->setInnerContainerSize({view.width, height});
    const float rowX = rowTemplate_ ? rowTemplate_->position().x : 0;
    for (size_t i = 0; i < pets.size() && rowTemplate_; ++i) {
        PetPropItem* row = PetPropItem::create(rowTemplate_->clone());
        if (!row) continue;
        row->setPet(pets[i], [this](int id) { selectPetCallBack(id); });
        // Heights are measured from the bottom, so the strongest pet gets the highest place: in a
        // container 820 high row 0 sits at 738 and row 9 at 0.
        row->setPosition({rowX, height - static_cast<float>(i + 1) * ROW_PITCH});
        list_->innerContainer()->addChild(row);
        // The reference behind rows_, apart from the container's; both a rebuild and the
        // destructor pay it back.
        row->retain();
        rows_.push_back(row);
    }
    if (jumpToTop) list_->jumpToTop();
    // A rebuild moves the selection to the strongest pet. With no pets the id becomes 0, and the
    // detail keeps what it showed last.
    if (!pets.empty())
        setCurPet(pets.front()->id);
    else
        curPetId_ = 0;
    updatePetNum();
}

// Redraws the whole detail, so it also serves as the refresh after a level-up or a soul purchase.
// The old figure goes first, which leaves none standing when the id is unknown.
void PetPropPanel::setCurPet(int petId) {
    curPetId_ = petId;
    PetSlot* pet = PetMgr::instance()->getPet(petId);
    if (figure_) figure_->removeFromParent();
    figure_ = nullptr;
    if (!pet || !root_) return;
    if (grpPet_) {
        auto data = ResourceManager::instance().getSkeletonData(pet->avatar, -1, 0);
        figure_ = data ? BaseSprite::createWithData(std::move(data), 1.0f) : nullptr;
        if (figure_) {
            figure_->setName("petFigure");
            figure_->setAnimation(0, BaseSprite::ANIM_NAME_IDLE, true);
            figure_->setPositionX(grpPet_->contentSize().width / 2);
            grpPet_->addChild(figure_);
            figure_->setScale(templateScale(pet->tempId, "scale0"));
        } else {
            ENG_LOGW(kTag, "pet %d: no figure \"%s\"", pet->id, pet->avatar.c_str());
        }
    }
    const bool top = pet->level >= PetSlot::MAX_LEVEL;
    setText(levelText_, top ? languageText(TEXT_TOP_LEVEL) : "LV" + std::to_string(pet->level));
    setText(nameText_, pet->name);
    for (int k = 0; k < TALENT_KINDS; ++k)
        if (auto* button =
                eng::ui::findByName<eng::ui::Widget>(root_, "BtnPet" + std::to_string(k)))
            button->setColor(hasTalent(*pet, k) ? kWhite : kDim);
    // The order matches TxtNum0 to TxtNum4: attack, defence, health, crit, then the value of the
    // first talent, or 0 for a pet without one.
    const int values[] = {pet->trainProps.atk, pet->trainProps.def, pet->trainProps.maxHp,
                          pet->trainProps.crit,
                          pet->talents.empty() ? 0 : pet->talents.front().value};
    for (int k = 0; k < 5; ++k)
        setText(getUIText(root_, "TxtNum" + std::to_string(k), true, 2), std::to_string(values[k]));
    setText(getUIText(root_, "TxtPetGrowth", true, 2), to_string(pet->growth));
    eng::ui::Text* gold = getUIText(root_, "TxtMoney", true, 2);
    eng::ui::Text* souls = getUIText(root_, "TxtMoney1", true, 2);
    // At the highest level there is no next price. Below it the souls read as owned/needed, so 12
    // owned and 30 needed show "12/30".
    if (top) {
        setText(gold, "-");
        setText(souls, "-");
    } else {
        setText(gold, std::to_string(pet->levelUpGold));
        setText(souls, std::to_string(BagMgr::instance()->getItemNum(PetMgr::SOUL_ITEM)) + "/" +
                           std::to_string(pet->levelUpSoul));
    }
    // Passing through all rows both marks the new row and clears the old one, along with their
    // decompose buttons.
    for (PetPropItem* row : rows_) row->setSelected(row->petId() == petId);
}

void PetPropPanel::changeVisibleTips(int kind) {
    if (!tips_) return;
    tips_->setVisible(true);
    tips_->setData(kind);
}

void PetPropPanel::updatePetNum() {
    setText(numText_, std::to_string(PetMgr::instance()->getPets().size()) + "/" +
                          std::to_string(PetMgr::MAX_PETS));
}

void PetPropPanel::levelUp() {
    Audio::playEffect("BtnClick");
    // PetMgr checks and pays; a refusal ends here, with the detail unchanged.
    if (!PetMgr::instance()->levelUp(curPetId_)) return;
    Audio::playEffect("ding");
    setCurPet(curPetId_);
    // Sent after the pet has changed, so the rows compute the new power. The list is not sorted
    // again here, so a pet that overtook another keeps its place until the next rebuild.
    eng::Engine::get().eventHub().dispatchCustom(PetPropItem::LEVEL_UP_EVENT);
}

void PetPropPanel::openSoulShop() {
    Audio::playEffect("BtnClick");
    ActionCaster::instance()->showPetSoulPanel(
        this, [this] { updateSoulCB(); }, nullptr);
}

}  // namespace zib
