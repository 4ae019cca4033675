#pragma once
// A confirm / cancel dialog with a description and a diamond price
// ("PayCheck.ExportJson"), set up by its owner through the setters. A button
// released on it ("BtnCheck" confirms, "BtnCancel" cancels) hands the owner
// that one tap (touch ended) and removes the dialog; a press that slides off
// the button, and every tap after the first answer, hands on nothing, so one
// dialog confirms a spend at most once. Main thread only.
#include <functional>
#include <string>

#include "engine/core/node.h"
#include "engine/ui/widget.h"

namespace eng::ui {
class Text;
}

namespace zib {

class PayCheckPanel : public eng::Node {
public:
    static constexpr const char* LAYOUT = "PayCheck.ExportJson";
    static constexpr int TEXT_PRICE_UNIT = 311;
    using Handler = std::function<void(eng::Ref* sender, int touchKind)>;

    // Autoreleased; null when init fails.
    static PayCheckPanel* create() { return eng::createAuto<PayCheckPanel>(); }
    // Loads the layout (a missing one is logged: the dialog then only waits
    // to be removed) and binds the two buttons.
    bool init() override;

    void setConfirmHandler(Handler handler) { confirm_ = std::move(handler); }
    void setCancelHandler(Handler handler) { cancel_ = std::move(handler); }
    // What the two buttons do with a touch of that kind.
    void confirmHandler(eng::Ref* sender, int touchKind);
    void cancelHandler(eng::Ref* sender, int touchKind);
    bool isAnswered() const { return answered_; }

    void setDes(const std::string& text);
    void setDesPre(const std::string& text);
    void setDesOutline(int size);
    void setDesPos(float x, float y);
    void setDesPrePosX(float x);
    void setPricePosX(float x);
    void setDiaPosX(float x);
    void setDIaImgVisible(bool visible);
    void setOtherMSGVis(bool visible);
    void setPrice(int price);
    void setPriceTxt(int price);
    void scaleBack(float scaleX);
    void exchangeBtnBg();

    eng::ui::Widget* layoutRoot() const { return root_; }

private:
    eng::ui::Widget* find(const char* name) const;
    eng::ui::Text* text(const char* name) const;
    void answer(const Handler& handler, eng::Ref* sender, int touchKind, const char* sound);

    eng::ui::Widget* root_ = nullptr;
    Handler confirm_;
    Handler cancel_;
    bool answered_ = false;
};

}  // namespace zib
