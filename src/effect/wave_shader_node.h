#pragma once
// A frame-sequence distortion that follows a unit: the images "<folder>/1.png",
// "<folder>/2.png" ... (and their mirrored twins "<n>_.png") show one per
// 1/30 s, each drawn through shader 9 over the screen area under the effect.
// Invisible until its first image; once past its last image it asks its
// owner to remove it (needRemove). Main thread only.
#include <string>

#include "engine/base/ref_containers.h"
#include "engine/core/node.h"

namespace eng {
class ShaderProgram;
class Texture;
}  // namespace eng

namespace zib {

class Unit;

class WaveShaderNode : public eng::Node {
public:
    static constexpr int kShader = 9;

    // Autoreleased; null (logged) when shader 9 or "<folder>/0.png" is
    // missing. unit is not owned and must outlive the node.
    static WaveShaderNode* shaderNodeWithVertex(const std::string& folder, Unit* unit, int offsetX,
                                                int offsetY);
    bool init(const std::string& folder, Unit* unit, int offsetX, int offsetY);
    using eng::Node::init;

    bool getNeedRemove() const { return needRemove_; }
    void setNeedRemove(bool remove) { needRemove_ = remove; }
    int getCurScaleX() const { return curScaleX_; }
    void setCurScaleX(int scale) { curScaleX_ = scale; }
    eng::Vec2 getStartEnd() const { return startEnd_; }
    void setStartEnd(eng::Vec2 startEnd) { startEnd_ = startEnd; }
    void setColor(const eng::Color4F& color) { color_ = color; }
    using eng::Node::setColor;
    // Also the resolution the shader is given.
    void setContentSize(const eng::Size& size) override;

    void update(float dt) override;
    void draw(eng::Renderer& renderer, const eng::Affine& transform) override;

    const std::string& folder() const { return folder_; }
    float framesPerImage() const { return framesPerImage_; }
    // The image number shown (0 while none).
    int imageNumber() const { return shown_; }
    eng::Texture* image() const { return image_.get(); }
    eng::Texture* mirroredImage() const { return mirrored_.get(); }

private:
    void drawQuad(eng::Vec2 unitScreen);

    std::string folder_;
    Unit* unit_ = nullptr;
    int offsetX_ = 0;
    int offsetY_ = 0;
    int counter_ = 0;
    float framesPerImage_ = 2.0f;
    eng::Vec2 startEnd_{1.0f, 2.0f};
    eng::RefPtr<eng::Texture> baseTexture_;
    eng::RefPtr<eng::Texture> image_;
    eng::RefPtr<eng::Texture> mirrored_;
    int shown_ = 0;
    eng::RefPtr<eng::ShaderProgram> program_;
    int uTex0_ = -1;
    int uTime_ = -1;
    int uResolution_ = -1;
    eng::Vec2 resolution_;
    float time_ = 0.0f;
    eng::Color4F color_{1.0f, 1.0f, 1.0f, 1.0f};
    int curScaleX_ = 1;
    bool needRemove_ = false;
};

}  // namespace zib
