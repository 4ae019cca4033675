#pragma once
// An image widget: one picture (file or frame, plain or nine-slice). The
// content size is the picture's size while content adaptation is ignored
// (the default); otherwise the picture stretches to the size set by hand.
// Touch off by default. Main thread only.
#include <string>

#include "engine/ui/picture.h"
#include "engine/ui/widget.h"

namespace eng::ui {

class Image : public Widget {
public:
    static Image* create();
    static Image* create(const std::string& name, ResType type = ResType::File);
    bool init() override;

    // A missing picture leaves the image empty (one log line); false then.
    bool loadTexture(const std::string& name, ResType type = ResType::File);
    // Enabling it stops content adaptation (see Button).
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return renderer_->isScale9Enabled(); }
    void setCapInsets(const Rect& insets) { renderer_->setCapInsets(insets); }
    const Rect& capInsets() const { return renderer_->capInsets(); }

    // The picture, for programs (setProgram) and the grey state.
    Picture* renderer() const { return renderer_; }
    Size virtualRendererSize() const override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;

private:
    Picture* renderer_ = nullptr;  // a protected child
};
using ImageView = Image;

}  // namespace eng::ui
