#pragma once
// A loading bar: one picture (file or frame) shown up to a percentage, from
// its left end (direction Left) or its right end (Right). A plain picture is
// drawn through a bar-type ProgressNode; a nine-slice one is stretched to
// that share of the width. The content size is the picture's size while
// content adaptation is ignored (the default). Touch off. Main thread only.
#include <string>

#include "engine/nodes/nine_slice.h"
#include "engine/nodes/progress.h"
#include "engine/ui/widget.h"

namespace eng::ui {

// Which end the bar grows from; the numbers are the document's.
enum class BarDirection { Left = 0, Right = 1 };

class Bar : public Widget {
public:
    static Bar* create();
    static Bar* create(const std::string& name, ResType type = ResType::File, float percent = 100);
    bool init() override;

    // A missing picture leaves the bar empty (one log line); false then.
    bool loadTexture(const std::string& name, ResType type = ResType::File);
    const std::string& textureName() const { return name_; }
    ResType textureType() const { return type_; }
    // Clamped to 0..100 (above 100 shows full; not a number counts as 0).
    void setPercent(float percent);
    float percent() const { return percent_; }
    void setDirection(BarDirection direction);
    BarDirection direction() const { return direction_; }
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& insets);
    const Rect& capInsets() const { return insets_; }

    // What draws the picture: a ProgressNode, a NineSlice, or null.
    Node* renderer() const { return drawn_.get(); }
    Size virtualRendererSize() const override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;

private:
    void rebuild();
    void layoutRenderer();

    RefPtr<SpriteFrame> frame_;
    std::string name_;
    ResType type_ = ResType::File;
    float percent_ = 100;
    BarDirection direction_ = BarDirection::Left;
    bool scale9_ = false;
    Rect insets_;
    RefPtr<Node> drawn_;  // a protected child
};
using LoadingBar = Bar;

}  // namespace eng::ui
