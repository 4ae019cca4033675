#pragma once
// Scenes and layers: nodes as large as the visible area, positioned by their
// lower-left corner. ColorLayer fills its size with one colour.
#include "engine/core/node.h"

namespace eng {

class Scene : public Node {
public:
    // Autoreleased; its content size is the view's visible size.
    static Scene* create();
    bool init() override;
};

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Node* createCloneNode() const override;
};

// A layer drawn as one quad of its content size in its colour and opacity.
class ColorLayer : public Layer {
public:
    static ColorLayer* create();
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void setBlendFunc(const BlendFunc& f) { blend_ = f; }
    const BlendFunc& blendFunc() const { return blend_; }

    void draw(Renderer& renderer, const Affine& transform) override;

protected:
    Node* createCloneNode() const override;

private:
    BlendFunc blend_ = BlendFunc::alphaNonPremultiplied();
};
using LayerColor = ColorLayer;

}  // namespace eng
