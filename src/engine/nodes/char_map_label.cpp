#include "engine/nodes/char_map_label.h"

#include "engine/base/log.h"
#include "engine/base/utf8.h"
#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_store.h"

namespace eng {

CharMapLabel* CharMapLabel::create(const std::string& text, const std::string& charMapFile,
                                   int cellWidth, int cellHeight, int startChar) {
    Engine* e = Engine::current();
    Texture* t = e ? e->textures().addImage(charMapFile) : nullptr;
    // The store logged a missing picture: the label stays empty.
    return create(text, t, cellWidth, cellHeight, startChar);
}

CharMapLabel* CharMapLabel::create(const std::string& text, Texture* texture, int cellWidth,
                                   int cellHeight, int startChar) {
    auto* l = new (std::nothrow) CharMapLabel();
    if (l && l->init(text, texture, cellWidth, cellHeight, startChar))
        return static_cast<CharMapLabel*>(l->autorelease());
    delete l;
    return nullptr;
}

bool CharMapLabel::init(const std::string& text, Texture* texture, int cellWidth, int cellHeight,
                        int startChar) {
    if (!Node::init()) return false;
    setAnchorPoint({0, 0});
    texture_ = texture;
    cellW_ = std::max(0, cellWidth);
    cellH_ = std::max(0, cellHeight);
    start_ = startChar;
    if (cellW_ == 0 || cellH_ == 0) ENG_LOGW("label", "character map with an empty cell size");
    if (texture_ && texture_->hasPremultipliedAlpha() == false)
        blend_ = BlendFunc::alphaNonPremultiplied();
    text_ = text;
    relayout();
    return true;
}

void CharMapLabel::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void CharMapLabel::relayout() {
    shown_.clear();
    if (!texture_ || cellW_ == 0 || cellH_ == 0) {
        setContentSize({});
        return;
    }
    int cols = texture_->width() / cellW_, rows = texture_->height() / cellH_;
    int cells = cols * rows;
    size_t skipped = 0;
    for (size_t pos = 0; pos < text_.size();) {
        int index = static_cast<int>(utf8::next(text_, pos)) - start_;
        if (index < 0 || index >= cells) {
            ++skipped;
            continue;
        }
        shown_.push_back(index);
    }
    if (skipped)
        ENG_LOGW("label", "character map %s: %zu characters of \"%s\" are outside the map",
                 texture_->path().c_str(), skipped, text_.c_str());
    setContentSize({static_cast<float>(shown_.size()) * cellW_, static_cast<float>(cellH_)});
}

void CharMapLabel::draw(Renderer& renderer, const Affine& transform) {
    if (!texture_ || shown_.empty()) return;
    RenderCommand c;
    fillCommand(c, CommandKind::QuadList, transform);
    c.rect = {0, 0, contentSize().width, contentSize().height};
    c.blend = blend_;
    c.textureId = texture_->id();
    c.textureFlippedY = texture_->flippedY();
    c.text = text_;
    float W = static_cast<float>(texture_->width()), H = static_cast<float>(texture_->height());
    int cols = texture_->width() / cellW_;
    c.vertices.reserve(shown_.size() * 4);
    for (size_t i = 0; i < shown_.size(); ++i) {
        int col = shown_[i] % cols, row = shown_[i] / cols;
        float l = col * cellW_ / W, r = (col + 1) * cellW_ / W;
        float t = row * cellH_ / H, b = (row + 1) * cellH_ / H;
        float x0 = static_cast<float>(i) * cellW_, x1 = x0 + cellW_,
              y1 = static_cast<float>(cellH_);
        c.vertices.push_back({{x0, 0}, {l, b}, c.color});
        c.vertices.push_back({{x1, 0}, {r, b}, c.color});
        c.vertices.push_back({{x0, y1}, {l, t}, c.color});
        c.vertices.push_back({{x1, y1}, {r, t}, c.color});
    }
    renderer.emit(std::move(c));
}

}  // namespace eng
