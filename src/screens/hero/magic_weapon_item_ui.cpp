/*
 * Shows one magic weapon as a list entry: its figure, an experience ring, a lock while it is not
 * owned, and the places for the pets a colour break asks for. initView finds the widgets,
 * delayInit adds the ring and the places, and updateView then fills everything for the current
 * row. Longer animations report their end to the owner: the lock and the colour break through
 * updateItem, the ring by clearing the busy flag. Node tags serve as small state stores for the
 * holder, the figure, the lock and the pet icons. Effects are made at first use and afterwards
 * hidden and reused.
 */
#include "screens/hero/magic_weapon_item_ui.h"

#include <new>

#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/nodes/progress.h"
#include "engine/nodes/sprite.h"
#include "engine/sched/basic_actions.h"
#include "engine/sched/composite_actions.h"
#include "engine/ui/image.h"
#include "engine/ui/lookup.h"
#include "engine/ui/picture.h"
#include "gui/action_caster.h"
#include "meta/guide_manager.h"
#include "screens/hero/filter_pet_choose_panel.h"
#include "screens/hero/magic_weapon_panel.h"
#include "skeleton/skeleton_node.h"
#include "unit/base_sprite.h"
#include "unit/elves_sprite.h"
#include "unit/magic_weapon_manager.h"
#include "unit/pet_mgr.h"
#include "unit/sp.h"
#include "util/utils.h"

namespace zib {

namespace {

constexpr const char* kTag = "magicWeapon";
// Used under two kinds of parent, the holder for the figure and a place for the pet picture, so
// the two never clash.
constexpr const char* kIconName = "icon";
constexpr const char* kLevelUpName = "lvUpEff";
constexpr const char* kColorUpName = "waitEff";
// Figure shaders: an owned weapon, and the dark look of one not owned yet.
constexpr int kShaderOwned = 20;
constexpr int kShaderLocked = 3;
constexpr float kFigureScale = 0.5f;
constexpr float kEffectDrop = -40;
constexpr int kLockZ = 10;
constexpr int kEffectZ = 2;
constexpr int kPickerZ = 10;
// The icon on a place: its tag records its look.
constexpr int kIconNormal = 1;
constexpr int kIconGrey = 0;
// The figure's tag while a one-off animation plays.
constexpr int kFigureBusy = 0;
constexpr int kFigureIdle = 1;

int ownedWeapons() {
    int n = 0;
    for (int id : MagicWeaponPanel::itemIdList_)
        if (MagicWeaponManager::instance()->getMagicWeapon(id, nullptr, false)) ++n;
    return n;
}

}  // namespace

MagicWeaponItemUI* MagicWeaponItemUI::create(eng::ui::Widget* layout, const eng::ValueMap* row) {
    return eng::createAuto<MagicWeaponItemUI>(layout, row);
}

MagicWeaponItemUI::~MagicWeaponItemUI() {
    // Both callbacks capture this entry. The picker and the lock are reference-counted and may
    // live on, so they must not call back into a destroyed entry.
    if (picker_) picker_->setCloseCallback(nullptr);
    if (lock_) lock_->setCompleteListener(nullptr);
}

bool MagicWeaponItemUI::initView() {
    layout_ = templateWidget();
    setCascadeOpacityEnabled(true);
    if (layout_) {
        layout_->setCascadeOpacityEnabled(true);
        layout_->setTouchEnabled(false);
        layout_->setAnchorPoint({0.5f, 0.5f});
        layout_->setPosition({contentSize().width / 2, contentSize().height / 2});
        holder_ = eng::ui::findByName<eng::ui::Widget>(layout_, "GrpElvesSpen");
        if (holder_) {
            holder_->setCascadeOpacityEnabled(true);
            // The holder's tag is the row id its figure was made for; 0 stands for none yet.
            holder_->setTag(0);
        } else {
            ENG_LOGW(kTag, "the weapon entry has no GrpElvesSpen: it shows no figure");
        }
    }
    return CustomListItemUI::initView();
}

void MagicWeaponItemUI::delayInit(bool side) {
    side_ = side;
    if (!layout_) return;
    auto* bar = eng::ui::findByName<eng::ui::Image>(layout_, "ImgBar");
    auto* bar1 = eng::ui::findByName<eng::ui::Image>(layout_, "ImgBar1");
    for (eng::ui::Image* image : {bar, bar1}) {
        if (!image) continue;
        barSprites_.push_back(image);
        image->setVisible(false);
    }
    // The ring is drawn from the bar's own picture, so it needs a loaded frame. It takes the bar's
    // position, parent and z-order, and replaces the bar hidden above.
    if (bar && bar->renderer() && bar->renderer()->frame() && bar->parent()) {
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(bar->renderer()->frame());
        ring_ = sprite ? eng::ProgressNode::create(sprite) : nullptr;
        if (ring_) {
            ring_->setType(eng::ProgressType::Radial);
            ring_->setPercentage(0);
            ring_->setPosition(bar->position());
            ring_->setName("expRing");
            bar->parent()->addChild(ring_, bar->localZOrder());
        }
    } else {
        ENG_LOGW(kTag, "the weapon entry has no ImgBar picture: no experience ring");
    }
    for (int k = 0; k < PLACES; ++k) {
        auto* spot =
            eng::ui::findByName<eng::ui::Widget>(layout_, "ImgPatBack" + std::to_string(k));
        if (!spot) continue;
        spot->setVisible(false);
        // A side entry keeps its places hidden and out of places_, so it takes no pets and no
        // taps.
        if (side_) continue;
        places_.push_back(spot);
        spot->setTouchEnabled(true);
        spot->addClickEventListener([this, k](eng::Ref*) { showPetChoosePanel(k); });
    }
}

void MagicWeaponItemUI::updateView() {
    CustomListItemUI::updateView();
    // Values of the previous row must not serve as the starting point of an animation; updateExp
    // below records the new ones.
    shownPercent_ = 0;
    shownLevel_ = 0;
    weapon_ =
        rowId_ ? MagicWeaponManager::instance()->getMagicWeapon(rowId_, nullptr, false) : nullptr;
    if (holder_) {
        // Same row as before: the figure is kept, and only its skeleton update, which stopSpine
        // switches off, is started again.
        if (figure_ && holder_->tag() == rowId_) {
            if (figure_->getSkeleton()) figure_->getSkeleton()->scheduleUpdate();
        } else {
            // Only the figure goes. The level-up and colour-break effects are children of the
            // holder under other names and are kept for reuse.
            holder_->removeChildByName(kIconName);
            figure_ = nullptr;
            bool created = false;
            const std::string avatar =
                row_ ? CellReader(MagicWeaponPanel::TABLE).textOf(*row_, "avatar") : std::string();
            figure_ = MagicWeaponPanel::getSprite(holder_, avatar, 0, kFigureScale, created);
            if (figure_) figure_->setTag(kFigureIdle);
            holder_->setTag(rowId_);
        }
    }
    if (figure_) figure_->setShadowGLProgram(weapon_ ? kShaderOwned : kShaderLocked);
    updateExp(false);
    updatePets(true);
    setLockAnimation(weapon_ ? LOCK_NONE : LOCK_IDLE);
}

int MagicWeaponItemUI::percentOf(const MagicWeapon& weapon) const {
    const int need = MagicWeapon::getMaxExp(weapon.level);
    // A level without a positive requirement shows an empty ring and is kept out of the division.
    if (need <= 0) return 0;
    // The fraction is cut off: 50 of 200 gives 25, and 199 of 200 gives 99, so the ring is not
    // full before the requirement is met.
    return static_cast<int>(static_cast<float>(weapon.exp) / static_cast<float>(need) * 100.0f);
}

void MagicWeaponItemUI::updateExp(bool animated) {
    if (!ring_) return;
    ring_->stopAllActions();
    if (!weapon_) {
        ring_->setPercentage(0);
        return;
    }
    const int percent = percentOf(*weapon_);
    if (!animated) {
        ring_->setPercentage(static_cast<float>(percent));
    } else {
        std::vector<eng::FiniteTimeAction*> steps;
        int start = shownPercent_;
        // Compares with the level last shown, not with the one before the last gain, so several
        // levels gained at once still run through the full ring a single time.
        const bool levelled = shownLevel_ < weapon_->level;
        if (levelled) {
            setLvUpAnimation(true);
            setSpineAnimation("");
            // A level-up fills the ring, empties it and fills it to the new value. From 70 to 20
            // percent this takes 30 steps of RING_STEP up to 100 and another 20 from 0.
            steps.push_back(eng::ProgressFromTo::create((100 - shownPercent_) * RING_STEP,
                                                        static_cast<float>(shownPercent_), 100));
            steps.push_back(eng::ProgressFromTo::create(0.01, 0, 0));
            start = 0;
        }
        // If neither level nor percentage changed there is nothing to run, and the owner is not
        // made busy.
        if (levelled || percent != shownPercent_) {
            steps.push_back(eng::ProgressFromTo::create((percent - start) * RING_STEP,
                                                        static_cast<float>(start),
                                                        static_cast<float>(percent)));
            // Runs after the ring has arrived, so the places for a weapon that has just reached
            // its highest level do not appear before the ring is full.
            steps.push_back(eng::CallFunc::create([this] {
                updatePets(false);
                ownerIdle();
            }));
            if (owner_) owner_->setBusy(true);
            ring_->runAction(eng::Sequence::create(steps));
        }
    }
    // Recorded at once and not at the end of the run, so that the next call compares with these
    // values even while the ring still moves.
    shownLevel_ = weapon_->level;
    shownPercent_ = percent;
}

void MagicWeaponItemUI::updatePets(bool clear) {
    if (figure_) figure_->playParticle(weapon_ ? weapon_->color : 0);
    if (side_) return;
    if (clear) placed_.clear();
    // Each refresh of the places also ends a running colour-break effect and removes its listener.
    setColorUpAnimation(false);
    required_.clear();
    // Pets are asked for when the weapon is owned, has reached its highest level and has a colour
    // below 4. In other cases required_ stays empty and the loop below hides all places.
    const bool asks = weapon_ && weapon_->isMaxLevel() && weapon_->color < 4;
    if (asks && row_) {
        // Colour 2 reads the column "pet2". A value "a|b" asks for a on place 0 and b on place 1.
        strsplit(CellReader(MagicWeaponPanel::TABLE)
                     .textOf(*row_, "pet" + std::to_string(weapon_->color)),
                 '|', required_);
    }
    // Places the row names no pet for stay hidden and take no pet.
    for (int k = 0; k < static_cast<int>(places_.size()); ++k) {
        eng::ui::Widget* spot = places_[k];
        const std::string need = k < static_cast<int>(required_.size()) ? required_[k] : "";
        if (need.empty()) {
            spot->setVisible(false);
            // The keys of placed_ are thus the places that ask for a pet; the tap handler and
            // choosePet check them before they accept one.
            placed_.erase(k);
            continue;
        }
        spot->setVisible(true);
        // emplace leaves an existing entry alone, so a refresh without clear keeps the pet already
        // chosen; a new place starts at 0, which means empty.
        placed_.emplace(k, 0);
        const std::string picture = "Icon/" + need + ".png";
        auto* icon = dynamic_cast<eng::ui::Picture*>(spot->getChildByName(kIconName));
        if (!icon) {
            icon = eng::ui::Picture::create();
            if (!icon) continue;
            icon->setName(kIconName);
            spot->addChild(icon, 1);
            icon->load(picture, eng::ui::ResType::Frame);
        } else if (spot->name() != need) {
            icon->load(picture, eng::ui::ResType::Frame);
        }
        // The name remembers which picture is loaded, so it is loaded again only when the pet
        // asked for changes. The spot no longer has its layout name after this and is reached
        // through places_.
        spot->setName(need);
        icon->setPosition({spot->contentSize().width / 2, spot->contentSize().height / 2});
        // Grey shows a pet that is still wanted, normal one that has been placed.
        const bool filled = placedPetId(k) != 0;
        icon->setTag(filled ? kIconNormal : kIconGrey);
        icon->setState(filled ? eng::NineSlice::State::Normal : eng::NineSlice::State::Grey);
    }
    if (required_.size() > places_.size())
        ENG_LOGW(kTag, "weapon %d asks for %zu pets; only %zu places show", rowId_,
                 required_.size(), places_.size());
}

std::map<int, PetSlot*> MagicWeaponItemUI::placedPets() const {
    std::map<int, PetSlot*> out;
    // A place that asks for a pet but has none yet appears with a null entry, so callers can tell
    // it from a place that asks for nothing.
    for (const auto& [k, petId] : placed_)
        out[k] = petId ? PetMgr::instance()->getPet(petId) : nullptr;
    return out;
}

int MagicWeaponItemUI::placedPetId(int k) const {
    auto it = placed_.find(k);
    // 0 stands both for an empty place and for one that asks for no pet.
    return it == placed_.end() ? 0 : it->second;
}

eng::ui::Widget* MagicWeaponItemUI::place(int k) const {
    return k >= 0 && k < static_cast<int>(places_.size()) ? places_[k] : nullptr;
}

void MagicWeaponItemUI::showPetChoosePanel(int k) {
    if (!owner_ || owner_->isBusy() || !weapon_) return;
    if (k < 0 || k >= static_cast<int>(required_.size()) || !placed_.count(k)) return;
    // A tap on a filled place takes the pet off again and does not open the picker; a second tap
    // then opens it.
    if (placedPetId(k) != 0) {
        placed_[k] = 0;
        updatePets(false);
        return;
    }
    if (!picker_) {
        picker_ = FilterPetChoosePanel::create();
        if (!picker_) return;
    }
    picker_->setPosition(owner_->convertToNodeSpace(VisibleRect::center()));
    const std::string need = required_[k];
    // A pet already on another place is not offered again, and only a pet
    // the break accepts (of the template the place names) is listed.
    std::vector<int> taken;
    // If pet 7 already stands on place 0, it is missing from the choices for place 1 even when
    // both ask for the same kind.
    for (const auto& [place, petId] : placed_)
        if (petId) taken.push_back(petId);
    // The picker is reused, so the callback of its last use, which holds the place tapped then, is
    // removed before the list changes.
    picker_->setCloseCallback(nullptr);
    picker_->setFilter(
        [need, taken](const PetSlot& pet) {
            for (int id : taken)
                if (id == pet.id) return false;
            return pet.icon == need && std::to_string(pet.tempId) == need;
        },
        1, true, true);
    // Taken once, after filtering. The callback keeps this value, so a picker that had nothing to
    // offer cannot place a pet.
    const bool listed = picker_->listedCount() > 0;
    picker_->setCloseCallback([this, k, listed](FilterPetChoosePanel* picker) {
        if (listed && picker && !picker->chosen().empty()) choosePet(k, picker);
        if (picker) picker->removeFromParent();
    });
    if (listed) {
        picker_->removeFromParent();
        owner_->addChild(picker_.get(), kPickerZ);
        return;
    }
    // Nothing fits: the player gets a prompt naming the pet instead of an empty picker. The id
    // that names the picture is also the key in "PetData", and without a row there the prompt is
    // left out.
    picker_->removeFromParent();
    const eng::ValueMap& pet = TemplateReader::getInstance()->getTemplateById("PetData", need);
    if (pet.empty()) return;
    const std::string name = CellReader("PetData").textOf(pet, "name");
    ActionCaster::instance()->castPrompt(languageText(TEXT_NO_PET, {{"name", name}}), nullptr,
                                         false, false);
}

void MagicWeaponItemUI::choosePet(int k, FilterPetChoosePanel* picker) {
    const std::vector<PetSlot*> chosen = picker->chosenPets();
    // The place may have stopped asking for a pet while the picker was open; the choice is then
    // ignored.
    if (chosen.empty() || !placed_.count(k)) return;
    placed_[k] = chosen.front()->id;
    updatePets(false);
}

void MagicWeaponItemUI::ownerIdle() {
    if (owner_) owner_->setBusy(false);
}

void MagicWeaponItemUI::setSpineAnimation(const std::string& name) {
    // One-off animations do not interrupt each other: while the tag says busy, a further request
    // is dropped. A weapon that is not owned plays none.
    if (!figure_ || !weapon_ || figure_->tag() == kFigureBusy) return;
    skel::SkeletonNode* skeleton = figure_->getSkeleton();
    if (!skeleton) return;
    ElvesSprite* figure = figure_;
    skeleton->setCompleteListener([figure, skeleton](int, int) {
        figure->setTag(kFigureIdle);
        figure->unscheduleUpdate();
        skeleton->setAnimation(0, BaseSprite::ANIM_NAME_IDLE, true);
        // Comes last, since replacing the listener may destroy this lambda together with the
        // pointers it holds.
        skeleton->setCompleteListener(nullptr);
    });
    figure_->setTag(kFigureBusy);
    if (!name.empty()) {
        figure_->setAnimation(0, name, false);
        return;
    }
    // An empty name asks for one of three stands with equal weights. A negative roll falls back to
    // the first one.
    static const char* const kStands[] = {
        BaseSprite::ANIM_NAME_IDLE_2, BaseSprite::ANIM_NAME_IDLE_3, BaseSprite::ANIM_NAME_IDLE_4};
    const int pick = roll({1, 1, 1});
    figure_->setAnimation(0, kStands[pick < 0 ? 0 : pick], false);
    figure_->scheduleUpdate();
}

void MagicWeaponItemUI::setLockAnimation(int state) {
    if (state >= LOCK_IDLE && state <= LOCK_BREAK) {
        // The lock is made the first time it is needed, so an entry whose weapon is owned from the
        // start never builds one.
        if (!lock_) {
            lock_ = ResourceManager::instance().makeSkeletonAnimation(LOCK_SKELETON, 0);
            if (!lock_) {
                ENG_LOGW(kTag, "no lock animation \"%s\"", LOCK_SKELETON);
                // The unlock still ends: nothing would call it back.
                if (state == LOCK_BREAK) onLockComplete(0);
                return;
            }
            lock_->setName(LOCK_SKELETON);
            lock_->setTag(LOCK_NONE);
            if (layout_) {
                lock_->setPosition(
                    {layout_->contentSize().width / 2, layout_->contentSize().height / 2 - 40});
                layout_->addChild(lock_.get(), kLockZ);
            }
            sp::setSpineSoundEvent(lock_.get());
        }
        // LOCK_NONE means asleep: updates, visibility and listener are switched on together here
        // and off together at the end of this method.
        if (lock_->tag() == LOCK_NONE) {
            lock_->scheduleUpdate();
            lock_->setVisible(true);
            lock_->setCompleteListener([this](int, int loopCount) { onLockComplete(loopCount); });
        }
        // Set before the animation starts, because onLockComplete reads the state from the tag.
        lock_->setTag(state);
        static const char* const kNames[] = {"", "stand_0", "stand_1", "broken"};
        // The state is the index into kNames, so the order of the states and of the names has to
        // stay the same. Only the idle state loops.
        lock_->setAnimation(0, kNames[state], state == LOCK_IDLE, 2);
        return;
    }
    if (lock_ && lock_->tag() != LOCK_NONE) {
        lock_->setTag(LOCK_NONE);
        lock_->setCompleteListener(nullptr);
        lock_->unscheduleUpdate();
        lock_->setVisible(false);
    }
}

void MagicWeaponItemUI::onLockComplete(int loopCount) {
    // Without a lock node this is the direct call made for an unlock that has no animation, so it
    // counts as a finished break.
    const int state = lock_ ? lock_->tag() : LOCK_BREAK;
    if (state == LOCK_IDLE) {
        // The waiting lock alternates: two loops of idle, one shake, then idle again with a new
        // count.
        if (loopCount >= 2) setLockAnimation(LOCK_SHAKE);
    } else if (state == LOCK_SHAKE) {
        setLockAnimation(LOCK_IDLE);
    } else if (state == LOCK_BREAK) {
        // The owner is released before it handles the unlock, so the handling does not meet a busy
        // panel.
        ownerIdle();
        if (owner_) owner_->updateItem(MagicWeaponPanel::ITEM_UNLOCK);
        // The count includes the weapon just unlocked, so 1 means it is the hero's first, and the
        // guide starts on this occasion.
        if (ownedWeapons() == 1)
            GuideManager::instance()->guideStart(MagicWeaponPanel::GUIDE_FIRST_WEAPON, true);
    }
}

void MagicWeaponItemUI::setLvUpAnimation(bool on) {
    if (!holder_) return;
    auto* effect = dynamic_cast<skel::SkeletonNode*>(holder_->getChildByName(kLevelUpName));
    if (!on) {
        if (effect) effect->setVisible(false);
        return;
    }
    if (!effect) {
        effect = ResourceManager::instance().makeSkeletonAnimation(LEVEL_UP_SKELETON, 0);
        if (!effect) {
            ENG_LOGW(kTag, "no level-up effect \"%s\"", LEVEL_UP_SKELETON);
            return;
        }
        effect->setPosition({holder_->contentSize().width / 2, kEffectDrop});
        sp::setSpineSoundEvent(effect);
        effect->setName(kLevelUpName);
        holder_->addChild(effect, kEffectZ);
        // The effect hides itself after its single run and stays on the holder, where the next
        // level-up finds it by name.
        effect->setCompleteListener([effect](int, int) { effect->setVisible(false); });
    }
    effect->setVisible(true);
    effect->setAnimation(0, "animation0", false);
}

void MagicWeaponItemUI::setColorUpAnimation(bool on) {
    if (!holder_) return;
    auto* effect = dynamic_cast<skel::SkeletonNode*>(holder_->getChildByName(kColorUpName));
    // Asking for the effect without an owned weapon is handled like switching it off.
    if (on && weapon_) {
        if (effect) {
            effect->setVisible(true);
            effect->scheduleUpdate();
        } else {
            effect = ResourceManager::instance().makeSkeletonAnimation(COLOR_UP_SKELETON, 0);
            if (!effect) {
                // Without the effect the break still shows its result.
                ENG_LOGW(kTag, "no colour-break effect \"%s\"", COLOR_UP_SKELETON);
                if (owner_) owner_->updateItem(MagicWeaponPanel::ITEM_COLOR_UP);
                return;
            }
            effect->setPosition(
                {holder_->contentSize().width / 2, holder_->contentSize().height / 2});
            effect->setName(kColorUpName);
            holder_->addChild(effect, kEffectZ);
            sp::setSpineSoundEvent(effect);
        }
        // The animation loops, and the owner is told from the second completed loop on. It goes on
        // until a call with false clears this listener, which updatePets makes.
        effect->setCompleteListener([this](int, int loopCount) {
            if (loopCount >= 2 && owner_) owner_->updateItem(MagicWeaponPanel::ITEM_COLOR_UP);
        });
        effect->setAnimation(0, "animation0", true, 2);
        return;
    }
    if (effect) {
        effect->setCompleteListener(nullptr);
        effect->setVisible(false);
        effect->unscheduleUpdate();
    }
}

void MagicWeaponItemUI::stopSpine() {
    // Before the check for a figure, because an entry without one can still show a running lock.
    setLockAnimation(LOCK_NONE);
    if (!side_) stopAllActions();
    if (!figure_) return;
    // A side entry keeps its own actions and the figure's update; for both kinds the effects are
    // hidden and the skeleton is halted until updateView starts it again.
    if (!side_) figure_->unscheduleUpdate();
    setLvUpAnimation(false);
    setColorUpAnimation(false);
    if (figure_->getSkeleton()) figure_->getSkeleton()->unscheduleUpdate();
}

}  // namespace zib
