#pragma once
// A label drawn from a character map: a texture cut into cells of one size,
// row by row, the first cell showing the start character. Its size is the
// number of characters shown times the cell width, by the cell height.
// Characters outside the map are skipped with a log line. A missing texture
// gives an empty label that shows nothing (never null), with one log line.
// Main thread only.
#include <string>

#include "engine/base/ref_containers.h"
#include "engine/core/node.h"
#include "engine/render/texture.h"

namespace eng {

class CharMapLabel : public Node {
public:
    static CharMapLabel* create(const std::string& text, const std::string& charMapFile,
                                int cellWidth, int cellHeight, int startChar);
    static CharMapLabel* create(const std::string& text, Texture* texture, int cellWidth,
                                int cellHeight, int startChar);

    bool init(const std::string& text, Texture* texture, int cellWidth, int cellHeight,
              int startChar);

    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    Texture* texture() const { return texture_.get(); }
    // Characters drawn (those inside the map).
    size_t shownCount() const { return shown_.size(); }

    void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    const BlendFunc& blendFunc() const { return blend_; }

    void draw(Renderer& renderer, const Affine& transform) override;

private:
    void relayout();

    std::string text_;
    RefPtr<Texture> texture_;
    int cellW_ = 0;
    int cellH_ = 0;
    int start_ = 0;
    std::vector<int> shown_;  // cell index per character shown
    BlendFunc blend_ = BlendFunc::alphaPremultiplied();
};
using LabelAtlas = CharMapLabel;

}  // namespace eng
