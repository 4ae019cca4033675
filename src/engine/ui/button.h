#pragma once
// A button: normal, pressed and disabled pictures (files or frames, plain or
// nine-slice) and a title label. Touch on by default. Looks:
//  - normal: the normal picture;
//  - pressed (a claimed touch inside): the pressed picture, or, without one,
//    the normal picture zoomed by 1 + zoomScale;
//  - disabled (not enabled or not bright): the disabled picture, or, without
//    one, the normal picture in its grey state.
// The content size is the normal picture's size while content adaptation is
// ignored (the default); otherwise pictures stretch to the size set by hand.
// Main thread only.
#include <string>

#include "engine/nodes/label.h"
#include "engine/ui/picture.h"
#include "engine/ui/widget.h"

namespace eng::ui {

class Button : public Widget {
public:
    static Button* create();
    // Empty names leave that picture out.
    static Button* create(const std::string& normal, const std::string& pressed = {},
                          const std::string& disabled = {}, ResType type = ResType::File);
    bool init() override;

    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, ResType type = ResType::File);
    // A missing picture leaves that one empty (one log line).
    void loadTextureNormal(const std::string& name, ResType type = ResType::File);
    void loadTexturePressed(const std::string& name, ResType type = ResType::File);
    void loadTextureDisabled(const std::string& name, ResType type = ResType::File);
    Picture* rendererNormal() const { return normal_; }
    Picture* rendererPressed() const { return pressed_; }
    Picture* rendererDisabled() const { return disabled_; }

    // Nine-slice pictures; enabling it stops content adaptation, so the
    // pictures stretch to the size set by hand.
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return scale9_; }
    // For all three pictures.
    void setCapInsets(const Rect& insets);
    const Rect& capInsets() const { return insets_; }

    // Zooms the pressed picture too (the normal one always zooms when there
    // is no pressed picture).
    void setPressedActionEnabled(bool on);
    bool isPressedActionEnabled() const { return pressedAction_; }
    void setZoomScale(float scale);
    float zoomScale() const { return zoom_; }

    void setTitleText(const std::string& text);
    const std::string& titleText() const;
    void setTitleColor(const Color3B& color);
    Color3B titleColor() const;
    void setTitleFontSize(float size);
    float titleFontSize() const { return titleSize_; }
    // See applyFont (text.h).
    void setTitleFontName(const std::string& name);
    const std::string& titleFontName() const { return titleFont_; }
    // For outlines, scales and the like.
    Label* titleLabel() const { return title_; }

    Size virtualRendererSize() const override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;
    void onLookChanged(Look look) override;

private:
    void loadInto(Picture* picture, const std::string& name, ResType type);
    void layoutRenderers();
    void applyLook();

    Picture* normal_ = nullptr;  // protected children
    Picture* pressed_ = nullptr;
    Picture* disabled_ = nullptr;
    Label* title_ = nullptr;
    bool scale9_ = false;
    Rect insets_;
    bool pressedAction_ = false;
    float zoom_ = 0.1f;
    std::string titleFont_;
    float titleSize_ = 14;
};

}  // namespace eng::ui
