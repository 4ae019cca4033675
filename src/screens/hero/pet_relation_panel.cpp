/*
 * Lets the player drag pets between a list and four formation places, and turns the result into
 * bonuses for the hero. A touched PetSlotView announces itself by a custom event; the panel
 * remembers it as the drag's source, moves an icon with the finger and on release finds the place
 * underneath. The drop changes the pets' state and fightPos along with the views, after which
 * glows, bonus texts, hero properties and list marks are refreshed and the pets flushed. Views
 * look their pet up by id, so a pet must be read from a view before that view is given other data.
 */
#include "screens/hero/pet_relation_panel.h"

#include <algorithm>
#include <cmath>

#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "data/game_options.h"
#include "data/prop_data.h"
#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/input/touch.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/lookup.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "gui/layout_widget.h"
#include "hero/achievement_manager.h"
#include "hero/char_info.h"
#include "meta/guide_manager.h"
#include "save/data_center.h"
#include "screens/hero/pet_prop_panel.h"
#include "skeleton/skeleton_node.h"
#include "unit/base_sprite.h"
#include "unit/pet_mgr.h"

namespace zib {

namespace {

constexpr const char* kTag = "pet";
// A list view on its row, and a place view in its holder.
constexpr float kViewX = 40;
constexpr float kViewY = 50;
constexpr float kListViewSize = 68;
constexpr int kZDragIcon = 50;
// The glows shown for places 0 to 3, and the one under the hero.
constexpr int kPlaceGlow[PetRelationPanel::PLACES] = {4, 1, 5, 2};
constexpr int kHeroGlow = 3;

// A template scale, 1 when the row has none (or a useless one).
float templateScale(int tempId, const char* key) {
    const eng::ValueMap& temp = PetMgr::getPetPropTemp(tempId);
    const eng::Value* v = temp.find(key);
    const float scale = v && v->isNumber() ? v->asFloat() : 1.0f;
    return std::isfinite(scale) && scale > 0 ? scale : 1.0f;
}

// State and position change together: an idle pet has fightPos -1. Null is accepted because
// callers pass whatever a place holds, and that may be nothing.
void leaveFormation(PetSlot* pet) {
    if (!pet) return;
    pet->state = PetSlot::IDLE;
    pet->fightPos = -1;
}

}  // namespace

// ---- A view ------------------------------------------------------------------------

PetSlotView* PetSlotView::create() {
    return eng::createAuto<PetSlotView>();
}

bool PetSlotView::init() {
    if (!eng::ui::Widget::init()) return false;
    setName("PetSlotView");
    return true;
}

PetSlotView::~PetSlotView() {
    // The listener's handler captures this view, so it has to leave the hub first; the engine is
    // tested because it may be gone at shutdown.
    if (touches_) {
        if (eng::Engine* engine = eng::Engine::current()) engine->eventHub().remove(touches_);
        touches_ = nullptr;
    }
    if (figure_) {
        figure_->stopAllActions();
        figure_->release();
    }
    figure_ = nullptr;
}

// Must run before setData, which uses the kind to decide whether a figure is built and the scale
// to build it.
void PetSlotView::setPlace(int index, int kind, float figureScale) {
    placeIndex_ = index;
    kind_ = kind;
    figureScale_ = figureScale;
}

PetSlot* PetSlotView::pet() const {
    return showing_ ? PetMgr::instance()->getPet(petId_) : nullptr;
}

// Changes only what the view shows; the pet's own state and fightPos are left to the caller. Null
// empties the view but keeps its touch listener, so an emptied place can be filled again without a
// second registration.
void PetSlotView::setData(PetSlot* pet) {
    showing_ = pet != nullptr;
    petId_ = pet ? pet->id : 0;
    if (!pet) {
        removeAllChildren();
        if (figure_) figure_->release();
        figure_ = nullptr;
        return;
    }
    // Created with the first pet and reused afterwards, so repeated drops do not pile up
    // listeners. If the hub refuses it, the pointer is cleared and the next setData tries again.
    if (!touches_) {
        touches_ = eng::TouchListener::create();
        touches_->setSwallowTouches(true);
        touches_->onBegan = [this](eng::Touch* touch, eng::Event*) { return touchBegan(touch); };
        touches_->onMoved = [](eng::Touch*, eng::Event*) {};
        touches_->onEnded = [](eng::Touch*, eng::Event*) {};
        if (!eng::Engine::get().eventHub().addWithNodePriority(touches_, this, this))
            touches_ = nullptr;
    }
    // A list view stays empty, since the row beneath it already shows the icon; it only catches
    // the touch.
    if (kind_ == PLACE) showPetUnit();
}

void PetSlotView::showPetUnit() {
    // The old figure leaves the tree and loses this view's reference before the pet is looked up,
    // so a missing pet or skeleton leaves an empty place and not the previous figure.
    removeAllChildren();
    if (figure_) figure_->release();
    figure_ = nullptr;
    PetSlot* shown = pet();
    if (!shown) return;
    auto data = ResourceManager::instance().getSkeletonData(shown->avatar, -1, 0);
    BaseSprite* figure = data ? BaseSprite::createWithData(std::move(data), figureScale_) : nullptr;
    if (!figure) {
        ENG_LOGW(kTag, "pet %d: no figure \"%s\"", shown->id, shown->avatar.c_str());
        return;
    }
    figure->setName("petFigure");
    figure->setAnimation(0, BaseSprite::ANIM_NAME_IDLE, true);
    figure->setPositionX(contentSize().width / 2);
    figure->setScale(templateScale(shown->tempId, "scale1"));
    addChild(figure);
    // Held beyond the parent's own reference, so figure_ stays valid after removeAllChildren until
    // it is released explicitly.
    figure->retain();
    figure_ = figure;
}

eng::Sprite* PetSlotView::getIconSp() const {
    PetSlot* shown = pet();
    return shown ? eng::Sprite::createWithSpriteFrameName("Icon/" + shown->icon + ".png") : nullptr;
}

// The point is brought into the view's own coordinates, so the position and scale of its parents
// are accounted for. The borders count as inside: a 100 wide view accepts x from 0 to 100.
bool PetSlotView::contains(eng::Vec2 worldPoint) const {
    const eng::Vec2 at = convertToNodeSpace(worldPoint);
    const eng::Size& size = contentSize();
    return at.x >= 0 && at.y >= 0 && at.x <= size.width && at.y <= size.height;
}

bool PetSlotView::touchBegan(eng::Touch* touch) {
    // A row scrolled out of the list's clip shows nothing there to touch.
    if (!touch || !isAncestorsVisible() || !contains(touch->location()) ||
        !isClippingParentContainsPoint(touch->location()))
        return false;
    PetSlot* shown = pet();
    // A listed pet that stands in the formation or is away stays where it is.
    if (kind_ == LIST && shown && shown->state != PetSlot::IDLE) return false;
    // The view hands itself over as the event's user data, and the panel makes it the source of
    // the drag. An empty place is announced too; the panel then simply makes no icon.
    eng::Engine::get().eventHub().dispatchCustom(TOUCH_EVENT, this);
    return true;
}

// ---- The panel ------------------------------------------------------------------------

bool PetRelationPanel::init() {
    if (!BasePanel::init()) return false;
    setName(kName);
    root_ = layout::attach(this, LAYOUT, kPanelId);
    rowTemplate_ = zccs::getCCSUICfg(ROW_LAYOUT);
    if (rowTemplate_)
        rowTemplate_->retain();
    else
        ENG_LOGW(kTag, "%s cannot be built: the formation lists no pet", ROW_LAYOUT);
    // Without the layout there is nothing to attach to, and no listener is made; the members left
    // null are tested where they are used.
    if (!root_) return true;

    if (auto* slot = layout::find<eng::ui::Widget>(root_, LAYOUT, "SlotPet")) {
        if (const CharInfo* info = GameContext::charInfo) {
            auto data = ResourceManager::instance().getSkeletonData(info->getAvatarName(), -1, 0);
            hero_ = data ? BaseSprite::createWithData(std::move(data), 1.0f) : nullptr;
            if (hero_) {
                // The slot holds the figure as its child, and this extra reference keeps hero_
                // valid until the destructor.
                hero_->retain();
                hero_->setName("HeroFigure");
                hero_->setScale(physics::combat::playerScale);
                hero_->setAnimation(0, BaseSprite::ANIM_NAME_IDLE, true);
                hero_->setPositionX(slot->contentSize().width / 2);
                slot->addChild(hero_);
            }
        }
        const eng::Vec2 at = slot->position() + eng::Vec2(-70, 25);
        ResourceManager& store = ResourceManager::instance();
        // The glows are numbered from 1, and effects_ is indexed by that same number. One that
        // cannot be made is left out, and the refresh tests for it.
        for (int n = 1; n <= 5; ++n) {
            skel::SkeletonNode* glow =
                store.makeSkeletonAnimation("guishenzhen_fx_" + std::to_string(n), 0);
            if (!glow) continue;
            glow->setName("guishenzhen_fx_" + std::to_string(n));
            glow->setAnimation(0, "play", true);
            glow->setPosition(at);
            // Glows 1 and 2 lie on layer 2, the hero's glow 3 on layer 1, and 4 and 5 on layer 0.
            root_->addChild(glow, n <= 2 ? 2 : (n == kHeroGlow ? 1 : 0));
            effects_[n] = glow;
        }
    }
    list_ = layout::find<eng::ui::ScrollPane>(root_, LAYOUT, "RGrpGuiShen");
    if (list_) {
        list_->setClippingEnabled(true);
        // The pane lets touches pass on, so scrolling the list does not keep them from the other
        // listeners.
        list_->setSwallowTouches(false);
    }
    for (int k = 0; k <= 4; ++k) txOutline(root_, "TxtProp" + std::to_string(k), 2);
    for (int k = 0; k < PLACES; ++k)
        if (auto* text = getUIText(root_, "TxtUp" + std::to_string(k), true, 2))
            text->setString("");
    // The first number has no digit in its name: k = 0 is "TxtPropNum", k = 1 is "TxtPropNum1".
    for (int k = 0; k <= 4; ++k)
        if (auto* text =
                getUIText(root_, k ? "TxtPropNum" + std::to_string(k) : "TxtPropNum", true, 2))
            text->setString("");

    // Both fill their part from PetMgr; the second also ends in a refresh, so the glows and
    // bonuses are right as soon as the panel opens.
    initPetList();
    intiPetRelation();

    if (auto* group = layout::find<eng::ui::Widget>(root_, LAYOUT, "GrpGuiShen")) {
        group->setTouchEnabled(false);
        dragListener_ = eng::TouchListener::create();
        // This listener only follows the finger, so it leaves the touch to others as well.
        dragListener_->setSwallowTouches(false);
        dragListener_->onBegan = [this](eng::Touch* touch, eng::Event*) {
            return touchBegan(touch);
        };
        dragListener_->onMoved = [this](eng::Touch* touch, eng::Event*) { touchMoved(touch); };
        dragListener_->onEnded = [this](eng::Touch* touch, eng::Event*) { touchEnded(touch); };
        // A cancelled touch takes the same way as a finished one, so the icon and the source are
        // cleared in either case.
        dragListener_->onCancelled = [this](eng::Touch* touch, eng::Event*) { touchEnded(touch); };
        if (!eng::Engine::get().eventHub().addWithNodePriority(dragListener_, group, this))
            dragListener_ = nullptr;
    }
    // The event carries no pet, only the view, and the panel reads the pet from it.
    slotListener_ =
        eng::CustomListener::create(PetSlotView::TOUCH_EVENT, [this](eng::EventCustom* e) {
            petSlotTouched(static_cast<PetSlotView*>(e ? e->userData() : nullptr));
        });
    if (!eng::Engine::get().eventHub().addWithFixedPriority(slotListener_, 1, this))
        slotListener_ = nullptr;
    return true;
}

PetRelationPanel::~PetRelationPanel() {
    eng::Engine* engine = eng::Engine::current();
    source_ = nullptr;
    // The handlers capture this panel and must leave the hub before the members they use are
    // released.
    if (engine) {
        if (slotListener_) engine->eventHub().remove(slotListener_);
        if (dragListener_) engine->eventHub().remove(dragListener_);
    }
    slotListener_ = nullptr;
    dragListener_ = nullptr;
    for (PetPropItem* row : rows_) row->release();
    rows_.clear();
    for (PetSlotView* view : places_) view->release();
    places_.clear();
    if (hero_) hero_->release();
    hero_ = nullptr;
    if (rowTemplate_) rowTemplate_->release();
    rowTemplate_ = nullptr;
    // Flushes the pets once more on leaving, through the context's pointer, which may be null by
    // then.
    if (PetMgr* pets = GameContext::petMgr) pets->flush(false);
}

void PetRelationPanel::initPetList() {
    if (!list_) return;
    list_->innerContainer()->removeAllChildren();
    for (PetPropItem* row : rows_) row->release();
    rows_.clear();
    std::vector<std::pair<int, PetSlot*>> ranked;
    for (const auto& entry : PetMgr::instance()->getPets()) {
        PetSlot* pet = entry.second.get();
        // Only pets with the formation talent are offered; the others do not appear here at all,
        // even if they are strong.
        if (PetMgr::instance()->hasTalent(pet->id, PetTalent::FORMATION))
            ranked.emplace_back(PetMgr::calCombat(*pet).power, pet);
    }
    // Strongest first, and equal pets keep the manager's order.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    listed_.clear();
    for (const auto& r : ranked) listed_.push_back(r.second);

    list_->jumpToTop();
    const eng::Size view = list_->contentSize();
    const float height =
        std::max(view.height, std::floor(static_cast<float>(listed_.size()) * ROW_PITCH));
    list_->setInnerContainerSize({view.width, height});
    const float rowX = rowTemplate_ ? rowTemplate_->position().x : 0;
    for (size_t i = 0; i < listed_.size() && rowTemplate_; ++i) {
        PetPropItem* row = PetPropItem::create(rowTemplate_->clone());
        if (!row) continue;
        // Without a callback a click on the row only makes its sound; the view laid over the icon
        // does the work here.
        row->setPet(listed_[i], nullptr);
        row->setPosition({rowX, height - static_cast<float>(i + 1) * ROW_PITCH});
        if (PetSlotView* view = PetSlotView::create()) {
            view->setContentSize({kListViewSize, kListViewSize});
            view->setAnchorPoint({0.5f, 0.5f});
            view->setPosition({kViewX, kViewY});
            // Index -1 marks a view that is no place of the formation. Kind and size are set
            // before setData, which depends on the kind.
            view->setPlace(-1, PetSlotView::LIST, 1.0f);
            row->addChild(view, 100);
            view->setData(listed_[i]);
        }
        list_->innerContainer()->addChild(row);
        row->retain();
        rows_.push_back(row);
    }
}

void PetRelationPanel::intiPetRelation() {
    // The places hang on holders in the layout, so they are taken off one by one before the panel
    // drops its own references.
    for (PetSlotView* view : places_) {
        view->removeFromParent();
        view->release();
    }
    places_.clear();
    const std::vector<int> formation = PetMgr::instance()->getPetRelationList(false);
    for (int i = 0; i < PLACES; ++i) {
        PetSlotView* view = PetSlotView::create();
        if (!view) continue;
        view->retain();
        places_.push_back(view);
        // Even places are small and odd ones large: 0 and 2 measure 100 with figure scale 0.3, 1
        // and 3 measure 150 with 0.5.
        const bool small = i % 2 == 0;
        const float size = small ? 100 : 150;
        view->setTag(PLACE_TAG);
        view->setContentSize({size, size});
        view->setAnchorPoint({0.5f, 0.5f});
        view->setPosition({kViewX, kViewY});
        view->setPlace(i, PetSlotView::PLACE, small ? 0.3f : 0.5f);
        if (auto* holder =
                layout::find<eng::ui::Widget>(root_, LAYOUT, "SlotGem" + std::to_string(i)))
            holder->addChild(view);
        // A formation list shorter than four counts as empty places, and so does a negative id. An
        // id PetMgr does not know leaves the place empty as well.
        const int petId = i < static_cast<int>(formation.size()) ? formation[i] : -1;
        if (petId >= 0)
            if (PetSlot* pet = PetMgr::instance()->getPet(petId)) view->setData(pet);
    }
    refreshPetRelation();
}

PetSlotView* PetRelationPanel::placeView(int index) const {
    if (index < 0 || index >= static_cast<int>(places_.size())) return nullptr;
    return places_[static_cast<size_t>(index)];
}

// Finds the drag view among the row's children by its type, since the row keeps no pointer to it.
// Null when the pet is not listed.
PetSlotView* PetRelationPanel::listView(int petId) const {
    for (PetPropItem* row : rows_) {
        if (row->petId() != petId) continue;
        for (eng::Node* child : row->children())
            if (auto* view = dynamic_cast<PetSlotView*>(child)) return view;
    }
    return nullptr;
}

// Derives everything shown from the pets now in the places, so it can run after any change without
// knowing what changed. It also updates the hero and flushes the data centre, so it is more than a
// redraw.
void PetRelationPanel::refreshPetRelation() {
    if (!root_) return;
    // All place glows go dark first and the occupied ones are lit again below, so a place that was
    // just emptied loses its glow.
    for (int n : kPlaceGlow)
        if (effects_[n]) effects_[n]->setVisible(false);
    int placed = 0;
    int bonus[PLACES] = {0, 0, 0, 0};
    for (int i = 0; i < PLACES; ++i) {
        PetSlotView* view = placeView(i);
        PetSlot* pet = view ? view->pet() : nullptr;
        if (!pet) continue;
        // Places 2 and 3 are mirrored through their holder, which turns the figure inside to face
        // the other way.
        if (i >= 2)
            if (auto* holder =
                    eng::ui::findByName<eng::ui::Widget>(root_, "SlotGem" + std::to_string(i)))
                holder->setScaleX(-1.0f);
        ++placed;
        if (effects_[kPlaceGlow[i]]) effects_[kPlaceGlow[i]]->setVisible(true);
        const PetTrainPropData& p = pet->trainProps;
        // Each place passes on one property only: the same pet gives its attack in place 0,
        // defence in 1, health in 2 and crit in 3. Moving a pet therefore changes the bonus.
        bonus[i] = i == 0 ? p.atk : i == 1 ? p.def : i == 2 ? p.maxHp : p.crit;
    }
    if (placed == PLACES) AchievementManager::instance().update(ACHIEVE_FULL, PLACES);
    for (int k = 0; k < PLACES; ++k) {
        eng::ui::Text* up = eng::ui::findByName<eng::ui::Text>(root_, "TxtUp" + std::to_string(k));
        if (!up) continue;
        PetSlotView* view = placeView(k);
        up->setString(view && view->pet() ? "+" + std::to_string(bonus[k]) : "");
        auto* label = eng::ui::findByName<eng::ui::Widget>(
            root_, k ? "TxtPropNum" + std::to_string(k) : std::string("TxtPropNum"));
        // Puts the bonus directly behind the number: a label at x 200 that is 60 wide moves it to
        // 260.
        if (label) up->setPositionX(label->position().x + label->contentSize().width);
    }
    // Only the four bonuses are filled in, so the power shown is what the formation adds and not
    // the hero's total.
    PropData sum;
    sum.atk = bonus[0];
    sum.def = bonus[1];
    sum.maxHp = bonus[2];
    sum.crtRate = bonus[3];
    if (auto* power = eng::ui::findByName<eng::ui::Text>(root_, "TxtPropNum4"))
        power->setString("+" + std::to_string(sum.calculate()));
    if (CharInfo* hero = GameContext::charInfo) hero->updateProp(true);
    if (DataCenter* dc = DataCenter::instance()) dc->flush(false);
}

void PetRelationPanel::updatePetList() {
    for (PetPropItem* row : rows_) row->updateData();
}

// Starts a drag. An icon left from an earlier one is removed first, so there is never more than
// one; a null or empty view ends with no icon.
void PetRelationPanel::petSlotTouched(PetSlotView* view) {
    source_ = view;
    if (dragIcon_) dragIcon_->removeFromParent();
    dragIcon_ = nullptr;
    if (!view || !view->pet()) return;
    dragIcon_ = view->getIconSp();
    if (dragIcon_) {
        dragIcon_->setName("dragIcon");
        // Far outside the screen until the first move gives it a real position, so a mere tap does
        // not flash an icon in a corner.
        dragIcon_->setPosition(-999, -999);
        addChild(dragIcon_, kZDragIcon);
    }
}

bool PetRelationPanel::touchBegan(eng::Touch*) {
    return true;
}

void PetRelationPanel::touchMoved(eng::Touch* touch) {
    if (dragIcon_ && touch)
        dragIcon_->setPosition(touch->location() - VisibleRect::getContentOrigin());
}

void PetRelationPanel::touchEnded(eng::Touch* touch) {
    PetSlotView* source = source_;
    // Also covers a pet that vanished during the drag. The icon and source are cleared here too,
    // so the next touch starts afresh.
    if (!source || !source->pet() || !touch) {
        source_ = nullptr;
        if (dragIcon_) dragIcon_->removeFromParent();
        dragIcon_ = nullptr;
        return;
    }
    Audio::playEffect("BtnChoose");
    PetSlotView* target = nullptr;
    for (PetSlotView* place : places_)
        if (place->contains(touch->location())) target = place;
    if (!target) {
        if (source->kind() == PetSlotView::PLACE) {
            // The pet is released before the view is emptied, because afterwards source->pet()
            // would be null and the pet would stay marked as placed. A list pet dropped outside
            // changes nothing.
            leaveFormation(source->pet());
            source->setData(nullptr);
        }
    } else {
        dragPetSlotView(source, target);
    }
    if (dragIcon_) dragIcon_->removeFromParent();
    dragIcon_ = nullptr;
    source_ = nullptr;
    // These follow the drop because they read the new states: first bonuses and hero, then the
    // marks on the rows, and last the flush of the pets.
    refreshPetRelation();
    updatePetList();
    PetMgr::instance()->flush(false);
}

void PetRelationPanel::dragPetSlotView(PetSlotView* source, PetSlotView* target) {
    if (!source || !target || target->kind() != PetSlotView::PLACE) return;
    PetSlot* pet = source->pet();
    if (!pet) return;
    if (source->kind() == PetSlotView::LIST) {
        // Only an idle pet comes from the list, and never one already placed.
        if (pet->state != PetSlot::IDLE) return;
        // Checks the places themselves as well as the state, so the same pet cannot stand in two
        // of them.
        for (PetSlotView* place : places_)
            if (place->pet() && place->pet()->id == pet->id) return;
        // The former occupant must go idle before setData replaces its id in the view; otherwise
        // it would keep its state and position without being shown anywhere.
        leaveFormation(target->pet());
        target->setData(pet);
        pet->state = PetSlot::IN_FORMATION;
        pet->fightPos = target->placeIndex();
        // The guide moves on only when a list pet was really placed, not after a swap or a refused
        // drop.
        GuideManager::instance()->guideNext();
    } else if (source->kind() == PetSlotView::PLACE) {
        swapPetSlotView(source, target);
    }
}

void PetRelationPanel::swapPetSlotView(PetSlotView* source, PetSlotView* target) {
    // A pet dropped on its own place stays as it is.
    if (!source || !target || source == target) return;
    // Both pets are read before either view changes, since setData on the target would otherwise
    // hide the second one. From place 1 to place 3, the moved pet gets fightPos 3 and the other 1;
    // if place 3 was empty, place 1 is emptied.
    PetSlot* moved = source->pet();
    PetSlot* other = target->pet();
    target->setData(moved);
    if (moved) moved->fightPos = target->placeIndex();
    source->setData(other);
    if (other) other->fightPos = source->placeIndex();
}

}  // namespace zib
