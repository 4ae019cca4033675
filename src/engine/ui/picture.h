#pragma once
// The picture renderer of widgets: one loose picture file or sprite frame,
// drawn either as a plain sprite scaled to a size, or as a nine-slice
// stretched to it. Widgets keep theirs as protected children and hand them
// out (renderer()) for programs and grey states. Main thread only.
#include <string>

#include "engine/base/ref_containers.h"
#include "engine/core/node.h"
#include "engine/nodes/nine_slice.h"
#include "engine/nodes/sprite.h"
#include "engine/render/frame_store.h"
#include "engine/ui/widget.h"

namespace eng::ui {

class Picture : public Node {
public:
    static Picture* create();
    bool init() override;

    // Shows a file (through the texture store) or a frame of the frame
    // store. An empty name clears the picture. A missing one clears it too,
    // with one log line, and answers false.
    bool load(const std::string& name, ResType type);
    void clear();
    bool isEmpty() const { return !frame_; }
    const std::string& pictureName() const { return name_; }
    ResType resType() const { return type_; }
    SpriteFrame* frame() const { return frame_.get(); }

    // Nine-slice drawing: the cap insets keep their size, the rest stretches.
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return scale9_; }
    // In frame pixels from the frame's top-left; empty takes the middle third.
    void setCapInsets(const Rect& insets);
    const Rect& capInsets() const { return insets_; }

    // The picture's own size (zero when empty).
    Size originalSize() const;
    // The size it is drawn at; zero parts take the original size.
    void setPreferredSize(const Size& size);
    const Size& preferredSize() const { return preferred_; }

    // Grey draws with the engine's grey program (nine-slice or sprite).
    void setState(NineSlice::State state);
    NineSlice::State state() const { return state_; }
    void setFlippedX(bool on);
    void setFlippedY(bool on);
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    // Passed on to what is drawn; the grey state wins while it is set.
    void setProgram(ShaderProgram* program) override;
    void setProgramState(ProgramState* state) override;

    // What draws the picture: a Sprite, a NineSlice, or null when empty.
    Node* drawn() const { return drawn_.get(); }

    // Copies the picture, its drawing mode and its look from another.
    void copyFrom(const Picture& other);

private:
    void rebuild();
    void layout();
    void applyProgram();

    RefPtr<SpriteFrame> frame_;
    std::string name_;
    ResType type_ = ResType::File;
    bool scale9_ = false;
    Rect insets_;
    Size preferred_;
    NineSlice::State state_ = NineSlice::State::Normal;
    bool flipX_ = false;
    bool flipY_ = false;
    RefPtr<Node> drawn_;
    RefPtr<ProgramState> userState_;
};

}  // namespace eng::ui
