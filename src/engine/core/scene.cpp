/*
 * Builds nodes that start out as large as the view's visible area, and turns a coloured layer into
 * a draw command. Scene and Layer both run Node::init and then the shared initAsScreen, which
 * reads the size from the current engine once, during init. ColorLayer's init overloads funnel
 * into the one taking a width and height.
 */
#include "engine/core/scene.h"

#include "engine/core/engine.h"
#include "engine/render/renderer.h"

namespace eng {
namespace {
Size visibleSize() {
    Engine* e = Engine::current();
    // Without a current engine the node still initialises, with a default Size.
    return e ? e->view().visibleSize() : Size{};
}
void initAsScreen(Node& n) {
    n.setIgnoreAnchorPointForPosition(true);
    n.setAnchorPoint({0.5f, 0.5f});
    n.setContentSize(visibleSize());
}
}  // namespace

Scene* Scene::create() {
    return createAuto<Scene>();
}

bool Scene::init() {
    if (!Node::init()) return false;
    initAsScreen(*this);
    return true;
}

Layer* Layer::create() {
    return createAuto<Layer>();
}

bool Layer::init() {
    if (!Node::init()) return false;
    initAsScreen(*this);
    return true;
}

Node* Layer::createCloneNode() const {
    return Layer::create();
}

ColorLayer* ColorLayer::create() {
    return createAuto<ColorLayer>();
}

ColorLayer* ColorLayer::create(const Color4B& color) {
    auto* l = new (std::nothrow) ColorLayer();
    // Only a fully initialised layer is handed to autorelease; after a failed init the delete
    // below frees it, and deleting null does nothing.
    if (l && l->initWithColor(color)) return static_cast<ColorLayer*>(l->autorelease());
    delete l;
    return nullptr;
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    auto* l = new (std::nothrow) ColorLayer();
    if (l && l->initWithColor(color, width, height))
        return static_cast<ColorLayer*>(l->autorelease());
    delete l;
    return nullptr;
}

bool ColorLayer::init() {
    return initWithColor(Color4B{0, 0, 0, 0});
}

bool ColorLayer::initWithColor(const Color4B& color) {
    Size s = visibleSize();
    return initWithColor(color, s.width, s.height);
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    // Must come before setContentSize, because Layer::init sets the visible size, which the given
    // width and height then replace.
    if (!Layer::init()) return false;
    setColor(color.rgb());
    setOpacity(color.a);
    setContentSize({width, height});
    return true;
}

Node* ColorLayer::createCloneNode() const {
    ColorLayer* copy = ColorLayer::create();
    // create() yields a transparent layer of the visible size; the blend function is the one
    // property carried over here.
    if (copy) copy->blend_ = blend_;
    return copy;
}

void ColorLayer::draw(Renderer& renderer, const Affine& transform) {
    RenderCommand c;
    c.kind = CommandKind::QuadList;
    c.globalZ = globalZOrder();
    c.transform = transform;
    c.node = this;
    // The quad starts at the node's own origin; its placement travels separately in c.transform.
    c.rect = {0, 0, contentSize().width, contentSize().height};
    c.color = Color4B(displayedColor(), displayedOpacity());
    c.blend = blend_;
    renderer.emit(std::move(c));
}

}  // namespace eng
