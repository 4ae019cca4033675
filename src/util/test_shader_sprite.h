#pragma once
// A water ripple over a captured piece of the screen: the picture is cut into
// a grid of triangle strips drawn through shader 10, and the ripples of a wave
// record start at their times and spread until the record's time is up; then
// the sprite says it finished and its owner removes it. Each draw first
// copies the screen area under the sprite into its texture. Main thread only.
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "data/wave_data.h"
#include "engine/base/ref_containers.h"
#include "engine/core/node.h"

namespace eng {
class ShaderProgram;
class Texture;
}  // namespace eng

namespace zib {

class ShadedUnit;

enum RIPPLE_TYPE { RIPPLE_TYPE_RUBBER = 0, RIPPLE_TYPE_GEL = 1, RIPPLE_TYPE_WATER = 2 };

struct rippleData {
    bool isParent = false;
    // Whether a reflected copy across the left, top, right, bottom window
    // edge was made.
    bool childCreated[4] = {false, false, false, false};
    int rippleType = RIPPLE_TYPE_RUBBER;
    // Screen pixels, and the same point in texture coordinates.
    eng::Vec2 center;
    eng::Vec2 coorCenter;
    float reach = 0.0f;
    float strength = 0.0f;
    float runTime = 0.0f;
    float currentRadius = 0.0f;
    float lifespan = 0.0f;
};

class TestShaderSprite : public eng::Node {
public:
    static constexpr int kShader = 10;
    enum Edge { EDGE_LEFT = 0, EDGE_TOP = 1, EDGE_RIGHT = 2, EDGE_BOTTOM = 3 };

    // The sprite for the wave record waveId over texture, autoreleased; null
    // (logged) without such a record, without shader 10 or texture. Logs
    // "consume test init <ms>".
    static TestShaderSprite* CreateSpriteWithFile(eng::Texture* texture, int waveId,
                                                  ShadedUnit* unit, int parameter);
    // The same with the record given.
    static TestShaderSprite* CreateSpriteWithWave(eng::Texture* texture, const WaveData& wave,
                                                  ShadedUnit* unit, int parameter);
    bool initWithFile(eng::Texture* texture, const WaveData& wave, ShadedUnit* unit, int parameter);
    using eng::Node::init;
    ~TestShaderSprite() override;

    // A ripple at position (screen pixels) of the type; none when the
    // effect's time is already up.
    void CreateRipple(eng::Vec2 position, int type);
    // A reflected copy of ripple across edge.
    void addRippleChild(rippleData& ripple, int edge);
    // One set of uniform locations per ripple.
    void checkGLUniformLocation();
    void tesselate();
    void update(float dt) override;
    void draw(eng::Renderer& renderer, const eng::Affine& transform) override;

    bool isFinished() const { return finished_; }
    eng::Texture* getTexture() const { return texture_.get(); }
    int getQuadCountX() const { return quadCountX_; }
    int getQuadCountY() const { return quadCountY_; }
    int getVerticesPrStrip() const { return verticesPrStrip_; }
    int getBuffSize() const { return buffSize_; }
    const std::vector<eng::Vec2>& getVertice() const { return vertice_; }
    const std::vector<eng::Vec2>& getTextureCoordinate() const { return textureCoordinate_; }
    const std::vector<float>& getEdgeVertice() const { return edgeVertice_; }
    const std::list<std::unique_ptr<rippleData>>& getRippleList() const { return rippleList_; }
    const WaveData& getWaveData() const { return wave_; }
    float getElapsed() const { return elapsed_; }
    ShadedUnit* getUnit() const { return unit_; }
    int getParameter() const { return parameter_; }

private:
    struct RippleUniforms {
        int center = -1;
        int coorCenter = -1;
        int rippleType = -1;
        int runTime = -1;
        int currentRadius = -1;
    };
    eng::Vec2 texturePoint(eng::Vec2 screen) const;
    void drawGrid();

    eng::RefPtr<eng::Texture> texture_;
    eng::RefPtr<eng::ShaderProgram> program_;
    int quadCountX_ = 0;
    int quadCountY_ = 0;
    int verticesPrStrip_ = 0;
    int buffSize_ = 0;
    std::vector<eng::Vec2> vertice_;
    std::vector<eng::Vec2> textureCoordinate_;
    std::vector<float> edgeVertice_;
    std::list<std::unique_ptr<rippleData>> rippleList_;
    std::vector<RippleUniforms> rippleUniforms_;
    float elapsed_ = 0.0f;
    size_t nextWave_ = 0;
    bool finished_ = false;
    int uTextureMax_ = -1;
    int uRippleNum_ = -1;
    WaveData wave_;
    ShadedUnit* unit_ = nullptr;
    int parameter_ = 0;
};

}  // namespace zib
