#include "screens/hero/pet_soul_exchange_panel.h"

#include <cmath>
#include <string>

#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "gui/action_caster.h"
#include "gui/layout_widget.h"
#include "gui/step_slider.h"
#include "items/bag_mgr.h"

namespace zib {

namespace {

constexpr const char* kTag = "pet";
constexpr int kTextBought = 515;
constexpr int kTextBagFull = 533;
// The cash reason the analytics file soul purchases under.
constexpr int kCashPetSoul = 123;
constexpr int kStepPercent = 5;
constexpr eng::Color4B kBlack{0, 0, 0, 255};

}  // namespace

bool PetSoulExchangePanel::init() {
    const eng::Size& size = VisibleRect::getLayerSize();
    if (!eng::ColorLayer::initWithColor(eng::Color4B(255, 255, 255, 0), size.width, size.height))
        return false;
    setName("PetSoulExchangePanel");
    eng::ColorLayer* veil =
        eng::ColorLayer::create(eng::Color4B(255, 255, 255, 100), size.width, size.height);
    if (veil) {
        veil->setPosition(eng::Vec2(0, 0) - VisibleRect::getContentOrigin());
        addChild(veil);
    }
    // Nothing beneath the pop-up receives a touch while it is shown.
    auto* touches = eng::TouchListener::create();
    touches->setSwallowTouches(true);
    touches->onBegan = [](eng::Touch*, eng::Event*) { return true; };
    eng::Engine::get().eventHub().addWithNodePriority(touches, this, this);

    eng::ui::Widget* root = zccs::getCCSUICfg(LAYOUT);
    if (!root) {
        ENG_LOGW(kTag, "%s cannot be built: no soul can be bought", LAYOUT);
        return true;
    }
    addChild(root);
    slider_ = StepSlider::replace(layout::find<eng::ui::Slider>(root, LAYOUT, "Slidernb"));
    if (slider_) {
        if (slider_->barRenderer()) slider_->barRenderer()->setVisible(false);
        slider_->addEventListener([this](eng::Ref*, eng::ui::SliderEvent) { sliderChanged(); });
        slider_->setStep(kStepPercent);
    }
    goldText_ = layout::find<eng::ui::Text>(root, LAYOUT, "txGold");
    numText_ = layout::find<eng::ui::Text>(root, LAYOUT, "txNum");
    for (eng::ui::Text* text :
         {goldText_, numText_, layout::find<eng::ui::Text>(root, LAYOUT, "laGold"),
          layout::find<eng::ui::Text>(root, LAYOUT, "TxtTitle")})
        if (text) text->enableOutline(kBlack, 2);
    if (auto* button = layout::find<eng::ui::Widget>(root, LAYOUT, "BtnQuXiao"))
        button->addClickEventListener([this](eng::Ref*) { cancel(); });
    if (auto* button = layout::find<eng::ui::Widget>(root, LAYOUT, "BtnSell"))
        button->addClickEventListener([this](eng::Ref*) { exchange(); });
    setSelectNum(MIN_NUM);
    return true;
}

void PetSoulExchangePanel::setSelectNum(int num) {
    if (num < MIN_NUM) return;
    selectNum_ = num;
    if (goldText_) goldText_->setString(std::to_string(num / SOULS_PER_CASH));
    if (numText_) numText_->setString(std::to_string(num));
}

void PetSoulExchangePanel::sliderChanged() {
    if (!slider_) return;
    const float percent = static_cast<float>(slider_->percent());
    setSelectNum(static_cast<int>(std::ceil(percent / 100.f * static_cast<float>(MAX_NUM))));
}

void PetSoulExchangePanel::exchange() {
    const int num = selectNum_;
    const int price = num / SOULS_PER_CASH;
    GlobalInfo* account = GameContext::globalInfo;
    BagMgr* bags = BagMgr::instance();
    if (!account || !bags) return;
    if (!account->checkCashEnough(price, true)) return;
    // Charge only what can be delivered: a full item bag takes no soul.
    if (!bags->canAddItem(SOUL_ITEM, num)) {
        ENG_LOGW(kTag, "the item bag has no room for %d pet soul: nothing bought", num);
        ActionCaster::instance()->castPromptTips(languageText(kTextBagFull));
        return;
    }
    if (!account->addCash(-price, kCashPetSoul, true)) return;
    bags->addItem(SOUL_ITEM, num);
    ActionCaster::instance()->castPromptTips(languageText(kTextBought));
    Audio::playEffect("BtnClick");
    if (exchangedCallback) {
        Callback call = exchangedCallback;
        call();
    }
}

void PetSoulExchangePanel::cancel() {
    Audio::playEffect("BtnClick");
    eng::RefPtr<PetSoulExchangePanel> keep(this);
    if (cancelCallback) {
        Callback call = cancelCallback;
        call();
    }
    removeFromParent();
}

}  // namespace zib
