/*
 * Shows a pet's detail over a dark veil, sliding in when built and out before it removes itself.
 * Between calls it keeps the pet's id rather than a pointer and asks the pet manager for the pet
 * each time one is needed. The buttons lead to the manager for growth, to the skill tips or to the
 * closing slide.
 */
#include "screens/hero/pet_pop.h"

#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "engine/base/log.h"
#include "engine/base/ref_containers.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/input/event_hub.h"
#include "engine/sched/actions.h"
#include "engine/ui/widget.h"
#include "gui/base_panel.h"
#include "gui/layout_widget.h"
#include "unit/pet_mgr.h"

namespace zib {

namespace {

// Out of 255, so the scene behind stays visible through the black.
constexpr uint8_t kVeilAlpha = 100;

bool touchEnded(eng::ui::TouchKind kind) {
    return GameContext::isTouchEventEnd(static_cast<int>(kind));
}

}  // namespace

PetPop* PetPop::create() {
    return eng::createAuto<PetPop>();
}

bool PetPop::init() {
    if (!eng::Node::init()) return false;
    setName("PetPop");
    const eng::Size& size = VisibleRect::getLayerSize();
    // The layer lies at depth -1, below the content added later at the default depth.
    if (auto* veil =
            eng::ColorLayer::create(eng::Color4B(0, 0, 0, kVeilAlpha), size.width, size.height))
        addChild(veil, -1);
    content_ = zccs::getCCSUICfg(LAYOUT);
    if (!content_) {
        ENG_LOGW("pet", "%s cannot be built: the pet's detail shows nothing", LAYOUT);
        return true;
    }
    content_->setTouchEnabled(true);
    content_->setSwallowTouches(true);
    addChild(content_);
    BasePanel::txOutline(content_, "TxtTitle", 2);
    // A button the layout lacks is skipped, so the others still work. Each action is moved into
    // its button's listener, as the local name and function end with init.
    const auto bind = [this](const std::string& name, std::function<void()> act) {
        auto* button = layout::find<eng::ui::Widget>(content_, LAYOUT, name);
        if (!button) return;
        button->setTouchEnabled(true);
        button->addTouchEventListener([act = std::move(act)](eng::Ref*, eng::ui::TouchKind kind) {
            if (touchEnded(kind)) act();
        });
    };
    bind("GrpCenter", [this] {
        Audio::playEffect("BtnClose");
        closeAnimation();
    });
    bind("BtnUp", [this] { levelUp(); });
    bind("BtnJinJie", [this] { advance(); });
    for (int k = 0; k < 3; ++k)
        bind("BtnLeft" + std::to_string(k), [this, k] {
            Audio::playEffect("BtnClick");
            openSkillTips(k);
        });
    openAnimation();
    return true;
}

PetSlot* PetPop::pet() const {
    // Id 0 stands for no pet, which is what setPet stores for null.
    return petId_ ? PetMgr::instance()->getPet(petId_) : nullptr;
}

void PetPop::setPet(PetSlot* pet) {
    petId_ = pet ? pet->id : 0;
}

void PetPop::levelUp() {
    Audio::playEffect("BtnClick");
    PetSlot* shown = pet();
    // Without a pet, or when the manager refuses, only the click is heard.
    if (!shown || !PetMgr::instance()->levelUp(shown->id)) return;
    Audio::playEffect("ding");
    setPet(PetMgr::instance()->getPet(shown->id));
}

void PetPop::advance() {
    Audio::playEffect("BtnClick");
    PetSlot* shown = pet();
    PetMgr::instance()->advanceUp();
    setPet(shown ? PetMgr::instance()->getPet(shown->id) : nullptr);
}

void PetPop::openAnimation() {
    if (!content_) return;
    // The layout's own place is read before the content is shifted by DROP, because it is where
    // the slide has to end.
    const eng::Vec2 place = content_->position();
    content_->stopAllActions();
    content_->setPosition({place.x, place.y + DROP});
    content_->runAction(eng::BackOut::create(eng::MoveTo::create(SLIDE_SECONDS, place)));
}

void PetPop::closeAnimation() {
    if (!content_) {
        removeFromParent();
        return;
    }
    // Ends an opening slide still under way, which would otherwise pull against the closing one.
    content_->stopAllActions();
    // The wait runs on the pop-up itself and lasts as long as the content's slide, so the removal
    // comes when the slide is over.
    runAction(
        eng::Sequence::create(eng::DelayTime::create(SLIDE_SECONDS), eng::RemoveSelf::create()));
    content_->runAction(eng::BackIn::create(eng::MoveBy::create(SLIDE_SECONDS, {0, DROP})));
}

}  // namespace zib
