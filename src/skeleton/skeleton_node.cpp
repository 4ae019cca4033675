/*
 * Plays one skeleton as a scene node: scheduled updates advance an animation state, and drawing
 * turns the posed slots into triangle commands. The state is built on the skeleton and the
 * skeleton on the shared data, so replacing the data rebuilds both in that order. The node holds
 * its own copy of the listeners, since a rebuilt state starts without them. Methods that reach
 * through the state or the skeleton need a successful init with data first; until then both
 * pointers are null.
 */
#include "skeleton/skeleton_node.h"

#include <algorithm>
#include <cfloat>
#include <iterator>

#include "engine/base/log.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace skel {

SkeletonNode* SkeletonNode::create(std::shared_ptr<const SkeletonData> data) {
    return eng::createAuto<SkeletonNode>(std::move(data));
}

SkeletonNode::SkeletonNode() = default;

SkeletonNode::~SkeletonNode() {
    // The state goes before the skeleton it poses.
    state_.reset();
    skeleton_.reset();
}

bool SkeletonNode::init() {
    ENG_LOGW("skel", "a skeleton node needs skeleton data");
    return false;
}

bool SkeletonNode::init(std::shared_ptr<const SkeletonData> data) {
    if (!data) {
        ENG_LOGW("skel", "a skeleton node needs skeleton data");
        return false;
    }
    if (!Node::init()) return false;
    data_ = std::move(data);
    skeleton_ = std::make_unique<Skeleton>(data_);
    state_ = std::make_unique<AnimationState>(*skeleton_);
    scheduleUpdate();
    return true;
}

void SkeletonNode::setSkeletonData(std::shared_ptr<const SkeletonData> data) {
    if (!data) {
        ENG_LOGW("skel", "setSkeletonData without data: kept the old");
        return;
    }
    // Cleared while the old state still has its listeners and skeleton, so callbacks fired by the
    // clearing run before anything is replaced.
    state_->clearTracks();
    // The time scale and the lock live in the state about to be destroyed, so they are read here
    // and put on the new one below.
    float scale = state_->timeScale;
    bool locked = state_->rootMotionLocked();
    state_.reset();
    data_ = std::move(data);
    skeleton_ = std::make_unique<Skeleton>(data_);
    state_ = std::make_unique<AnimationState>(*skeleton_);
    state_->timeScale = scale;
    if (locked) state_->lockRootMotion();
    installListeners();
}

void SkeletonNode::installListeners() {
    state_->setStartListener(onStart_);
    state_->setInterruptListener(onInterrupt_);
    state_->setEndListener(onEnd_);
    state_->setCompleteListener(onComplete_);
    state_->setEventListener(onEvent_);
}

void SkeletonNode::setStartListener(StartListener fn) {
    // Stored first and passed on from the member: after the move, fn itself no longer holds the
    // listener. The other setters follow the same order.
    onStart_ = std::move(fn);
    state_->setStartListener(onStart_);
}
void SkeletonNode::setInterruptListener(InterruptListener fn) {
    onInterrupt_ = std::move(fn);
    state_->setInterruptListener(onInterrupt_);
}
void SkeletonNode::setEndListener(EndListener fn) {
    onEnd_ = std::move(fn);
    state_->setEndListener(onEnd_);
}
void SkeletonNode::setCompleteListener(CompleteListener fn) {
    onComplete_ = std::move(fn);
    state_->setCompleteListener(onComplete_);
}
void SkeletonNode::setEventListener(EventListener fn) {
    onEvent_ = std::move(fn);
    state_->setEventListener(onEvent_);
}

std::string SkeletonNode::currentAnimationName(int track) const {
    auto e = state_->current(track);
    return e ? e->animationName() : std::string();
}

float SkeletonNode::currentAnimationDuration(int track) const {
    auto e = state_->current(track);
    return e ? e->duration() : 0.0f;
}

eng::Rect SkeletonNode::skeletonBounds() const {
    Bounds b = skeleton_->bounds();
    return eng::Rect{b.x, b.y, b.width, b.height};
}

void SkeletonNode::update(float dt) {
    // A callback may remove this node from its parent, which may release it
    // for good: keep it alive until the update is over.
    retain();
    state_->update(dt);
    // May destroy the node if a callback dropped the last other reference, so no member may be
    // touched after this.
    release();
}

void SkeletonNode::selfUpdate() {
    unscheduleUpdate();
    scheduleUpdate();
}

namespace {

// Only Normal and Additive depend on pma: premultiplied texels already carry their alpha, so their
// source factor is one. With straight alpha 0.5, Normal mixes half source with half destination.
eng::BlendFunc blendFor(BlendMode mode, bool pma) {
    using B = eng::BlendFunc;
    uint32_t src = pma ? B::kOne : B::kSrcAlpha;
    switch (mode) {
        case BlendMode::Normal:
            return {src, B::kOneMinusSrcAlpha};
        case BlendMode::Additive:
            return {src, B::kOne};
        case BlendMode::Multiply:
            return {B::kDstColor, B::kOneMinusSrcAlpha};
        case BlendMode::Screen:
            return {B::kOne, B::kOneMinusSrcColor};
    }
    // Reached only by a value outside the four enumerators, which then blends as Normal.
    return {src, B::kOneMinusSrcAlpha};
}

// Clamps, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255.
// Without the clamp, a product above 1 would not fit the byte.
uint8_t channel(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

// The list grows to the largest number of slots drawn in one frame and does not shrink. The
// reference is to the mesh itself, so a later resize of the list leaves it valid.
eng::TriangleMesh& SkeletonNode::meshFor(size_t k) {
    // A mesh still held by last frame's commands (a back end that keeps
    // them) is left to them; one only this node holds is written over.
    if (k >= meshes_.size()) meshes_.resize(k + 1);
    std::shared_ptr<eng::TriangleMesh>& m = meshes_[k];
    if (!m || m.use_count() > 1) m = std::make_shared<eng::TriangleMesh>();
    return *m;
}

void SkeletonNode::draw(eng::Renderer& renderer, const eng::Affine& transform) {
    // Two triangles over corners 0 to 3, sharing the edge between 0 and 2.
    static constexpr uint16_t kQuad[] = {0, 1, 2, 2, 3, 0};
    eng::Color3B nodeColor = displayedColor();
    float nodeAlpha = displayedOpacity() / 255.0f;
    size_t drawn = 0;
    for (const Slot* slot : skeleton_->drawOrder()) {
        const Attachment* att = slot->attachment;
        if (!att) continue;
        const RegionAttachment* r = nullptr;
        const MeshAttachment* m = nullptr;
        const AtlasRegion* region = nullptr;
        Color attColor;
        if (att->type() == AttachmentType::Region) {
            r = static_cast<const RegionAttachment*>(att);
            region = r->region ? &*r->region : nullptr;
            attColor = r->color;
        } else if (att->type() == AttachmentType::Mesh) {
            m = static_cast<const MeshAttachment*>(att);
            // 16-bit indices, as in kQuad, reach vertices 0 to 65535, so a mesh of exactly 65536
            // still passes. The flag limits the log to one line per node, whichever mesh comes
            // first.
            if (m->vertices.count > 65536) {
                if (!meshTooLargeLogged_)
                    ENG_LOGW("skel", "mesh \"%s\" has too many vertices to draw",
                             m->name().c_str());
                meshTooLargeLogged_ = true;
                continue;
            }
            region = m->region ? &*m->region : nullptr;
            attColor = m->color;
        } else {
            continue;  // bounding boxes are not drawn
        }
        // The three alphas multiply: slot 0.5, attachment 0.5 and node opacity 128 give about
        // 0.125, which becomes byte 32.
        float a = slot->color.a * attColor.a * nodeAlpha;
        // Nothing shows: no vertices to compute.
        if (a <= 0) continue;
        // Counted after every skip, so hidden slots take no mesh and the indices stay dense.
        const size_t k = drawn++;
        eng::TriangleMesh& mesh = meshFor(k);
        if (r) {
            mesh.positions.resize(8);
            r->worldVertices(slot->bone(), mesh.positions.data());
            mesh.uvs.assign(r->uvs.begin(), r->uvs.end());
            mesh.indices.assign(std::begin(kQuad), std::end(kQuad));
        } else {
            mesh.positions.resize(static_cast<size_t>(m->vertices.count) * 2);
            m->vertices.computeWorld(*slot, mesh.positions.data());
            mesh.uvs.assign(m->uvs.begin(), m->uvs.end());
            mesh.indices.assign(m->triangles.begin(), m->triangles.end());
        }
        eng::RenderCommand c;
        fillCommand(c, eng::CommandKind::Triangles, transform);
        c.color =
            eng::Color4B(channel(slot->color.r * attColor.r * nodeColor.r / 255.0f),
                         channel(slot->color.g * attColor.g * nodeColor.g / 255.0f),
                         channel(slot->color.b * attColor.b * nodeColor.b / 255.0f), channel(a));
        // Without a region or page, the slot blends as straight alpha and the texture id is 0.
        bool pma = region && region->page && region->page->pma;
        c.blend = blendFor(slot->data().blend, pma);
        eng::Texture* tex = region && region->page ? region->page->texture() : nullptr;
        c.textureId = tex ? tex->id() : 0;
        // The limits start inverted so the first vertex sets all four. With no vertices minX stays
        // above maxX, and the rect is left as it was. The positions are measured without the
        // transform.
        float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
        for (size_t i = 0; i + 1 < mesh.positions.size(); i += 2) {
            minX = std::min(minX, mesh.positions[i]);
            maxX = std::max(maxX, mesh.positions[i]);
            minY = std::min(minY, mesh.positions[i + 1]);
            maxY = std::max(maxY, mesh.positions[i + 1]);
        }
        if (minX <= maxX) c.rect = eng::Rect{minX, minY, maxX - minX, maxY - minY};
        // Sharing the pointer raises its use count, which is how meshFor knows not to overwrite a
        // mesh that a command still holds.
        c.mesh = meshes_[k];
        renderer.emit(std::move(c));
    }
}

}  // namespace skel
