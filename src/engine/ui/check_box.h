#pragma once
// A check box: a background box (normal, selected-while-pressed and disabled
// pictures) and a front cross shown while selected (normal and disabled).
// A touch that ends inside toggles the selection and fires Selected or
// Unselected after the base's Ended and click; setSelected fires nothing.
// The content size is the background's size while content adaptation is
// ignored (the default). Touch on by default. Main thread only.
#include <functional>
#include <string>

#include "engine/ui/picture.h"
#include "engine/ui/widget.h"

namespace eng::ui {

enum class CheckBoxEvent { Selected = 0, Unselected = 1 };

class CheckBox : public Widget {
public:
    using EventCallback = std::function<void(Ref* sender, CheckBoxEvent event)>;

    static CheckBox* create();
    // Empty names leave that picture out.
    static CheckBox* create(const std::string& background, const std::string& cross,
                            ResType type = ResType::File);
    bool init() override;

    void loadTextures(const std::string& background, const std::string& backgroundSelected,
                      const std::string& cross, const std::string& backgroundDisabled,
                      const std::string& crossDisabled, ResType type = ResType::File);
    void loadTextureBackGround(const std::string& name, ResType type = ResType::File);
    void loadTextureBackGroundSelected(const std::string& name, ResType type = ResType::File);
    void loadTextureFrontCross(const std::string& name, ResType type = ResType::File);
    void loadTextureBackGroundDisabled(const std::string& name, ResType type = ResType::File);
    void loadTextureFrontCrossDisabled(const std::string& name, ResType type = ResType::File);

    // No event.
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }

    // One listener; a new one replaces the old. Not copied by clone().
    void addEventListener(EventCallback callback) { callback_ = std::move(callback); }

    Picture* backGroundRenderer() const { return back_; }
    Picture* frontCrossRenderer() const { return cross_; }
    Size virtualRendererSize() const override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;
    void onLookChanged(Look look) override;
    void releaseUpEvent() override;

private:
    void load(Picture* p, const std::string& name, ResType type);
    void layoutRenderers();
    void applyLook();

    Picture* back_ = nullptr;  // protected children
    Picture* backSelected_ = nullptr;
    Picture* backDisabled_ = nullptr;
    Picture* cross_ = nullptr;
    Picture* crossDisabled_ = nullptr;
    bool selected_ = false;
    EventCallback callback_;
};

}  // namespace eng::ui
