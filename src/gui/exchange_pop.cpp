/*
 * Turns a slider position into an item count, a price and the count handed to the buyer. initUI
 * looks up the layout's widgets and wires them, and setExchangeInfo then sets the rate and limits
 * and starts at the smallest count. Slider moves pass through setSelectNum, which clamps the count
 * and rewrites both texts. confirm recomputes the price from that count, so the price shown and
 * the price checked come from the same cost().
 */
#include "gui/exchange_pop.h"

#include <algorithm>
#include <cmath>

#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "gui/layout_widget.h"
#include "gui/step_slider.h"

namespace zib {

namespace {

constexpr const char* kTag = "pop";
constexpr int kTextTitle = 598;
constexpr eng::Color4B kBlack{0, 0, 0, 255};
// Float rates (2.5 items per cash, say) make counts like 4.9999: a hair is
// allowed before cutting down.
constexpr double kSlack = 1e-6;

}  // namespace

void ExchangePop::initUI() {
    setName("ExchangePop");
    PopPanel::initUI();
    eng::ui::Widget* root = zccs::getCCSUICfg(LAYOUT);
    if (!root) {
        ENG_LOGW(kTag, "%s cannot be built: nothing can be bought", LAYOUT);
        // The widget pointers stay null here, which is why the later methods test them before use.
        return;
    }
    root->setTouchEnabled(false);
    addChild(root, 1);
    content_ = root;
    if (auto* back = layout::find<eng::ui::Widget>(root, LAYOUT, "ImgBack"))
        back->setTouchEnabled(true);
    slider_ = StepSlider::replace(layout::find<eng::ui::Slider>(root, LAYOUT, "Slidernb"));
    if (slider_) {
        if (slider_->barRenderer()) slider_->barRenderer()->setVisible(false);
        slider_->addEventListener([this](eng::Ref*, eng::ui::SliderEvent) { sliderChanged(); });
    }
    costText_ = layout::find<eng::ui::Text>(root, LAYOUT, "txGold");
    numText_ = layout::find<eng::ui::Text>(root, LAYOUT, "txNum");
    title_ = layout::find<eng::ui::Text>(root, LAYOUT, "TxtTitle");
    for (eng::ui::Text* text :
         {costText_, numText_, title_, layout::find<eng::ui::Text>(root, LAYOUT, "laGold")})
        if (text) text->enableOutline(kBlack, 2);
    icon_ = layout::find<eng::ui::Image>(root, LAYOUT, "Imgback2_2_0");
    if (auto* cancel = layout::find<eng::ui::Widget>(root, LAYOUT, "BtnQuXiao")) {
        cancel->addClickEventListener([this](eng::Ref*) {
            if (cancel_) {
                // Runs on a copy, so a callback that sets a new cancel callback does not destroy
                // the function being executed.
                CancelCallback callback = cancel_;
                callback();
            }
            close(false);
        });
    }
    if (auto* buy = layout::find<eng::ui::Widget>(root, LAYOUT, "BtnSell"))
        buy->addClickEventListener([this](eng::Ref*) { confirm(); });
}

void ExchangePop::setExchangeInfo(const std::string& title, const std::string& icon, float rate,
                                  int maxNum, int minNum, int step) {
    // Also keeps out NaN, which fails the comparison, and infinity. cost() divides by the rate, so
    // it must stay above zero.
    if (rate > 0 && std::isfinite(rate)) {
        rate_ = rate;
    } else {
        ENG_LOGW(kTag, "exchange rate %g refused: %g stays", static_cast<double>(rate),
                 static_cast<double>(rate_));
    }
    minNum_ = std::max(0, minNum);
    const double byRate = std::floor(static_cast<double>(rate_) * 100);
    // Capped at the largest int before the cast, since converting a larger double is undefined.
    // Rate 2.5 gives 250.
    maxNum_ = maxNum != 0 ? maxNum : static_cast<int>(std::min(byRate, 2147483647.0));
    // std::clamp in setSelectNum needs the lower bound not to exceed the upper one.
    maxNum_ = std::max(maxNum_, minNum_);
    if (title_) title_->setString(title.empty() ? languageText(kTextTitle) : title);
    if (icon_ && !icon.empty()) icon_->loadTexture(icon, eng::ui::ResType::Frame);
    if (slider_) {
        // The default step is worth one cash: at rate 10 with at most 100 items it is 10 percent,
        // or 10 items.
        int percent = step;
        if (percent <= 0 && maxNum_ > 0)
            percent = static_cast<int>(static_cast<double>(rate_) * 100 / maxNum_);
        slider_->setStep(percent);
        slider_->setSteppedPercent(0);
    }
    setSelectNum(minNum_);
}

void ExchangePop::setSelectNum(int n) {
    selectNum_ = std::clamp(n, minNum_, maxNum_);
    if (costText_) costText_->setString(std::to_string(cost()));
    if (numText_) numText_->setString(std::to_string(selectNum_));
}

// The slack matters for rates a float cannot hold exactly: 1 item at rate 0.1 divides to about
// 9.99999985, which would be cut to 9 instead of 10.
int ExchangePop::cost() const {
    return static_cast<int>(std::floor(selectNum_ / static_cast<double>(rate_) + kSlack));
}

// For 12 items at rate 2.5 the cost is 4, which pays for 10. The minimum keeps rounding from
// handing over more than was picked.
int ExchangePop::paidCount() const {
    const double paid = std::floor(cost() * static_cast<double>(rate_) + kSlack);
    return std::min(selectNum_, static_cast<int>(paid));
}

void ExchangePop::sliderChanged() {
    if (!slider_) return;
    // Rounded up, so 33 percent of 50 gives 17, not 16.
    setSelectNum(static_cast<int>(std::ceil(slider_->percent() / 100.0 * maxNum_)));
}

void ExchangePop::confirm() {
    Audio::playEffect("BtnClick");
    const int price = cost();
    // A count worth less than one cash, such as 5 at rate 10, ends here without a prompt.
    if (price <= 0) return;
    GlobalInfo* account = GameContext::globalInfo;
    if (!account || !account->checkCashEnough(price, true)) return;
    if (confirm_) {
        ConfirmCallback callback = confirm_;
        callback(paidCount());
    }
}

}  // namespace zib
