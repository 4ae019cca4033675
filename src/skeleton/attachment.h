#pragma once
// Attachments: what a slot shows. Regions and meshes are pictures from the
// atlas; bounding boxes are polygons the game measures for hits. Attachments
// belong to the skeleton data and never change once it is shared.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "skeleton/atlas.h"

namespace skel {

class Bone;
class Skeleton;
class Slot;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

enum class AttachmentType : uint8_t { Region, Mesh, BoundingBox };

// A vertex list, plain or weighted. Plain: x,y per vertex in the slot bone's
// space. Weighted: each vertex is a weighted sum over several bones, each
// with its own x,y in that bone's space.
struct VertexList {
    int count = 0;
    bool weighted = false;
    // Plain: 2 floats per vertex. Weighted: 3 floats (x, y, weight) per bone
    // of each vertex.
    std::vector<float> values;
    // Weighted only: per vertex its bone count, then that many bone indices.
    std::vector<int> bones;

    // Writes 2 * count floats: the vertices in skeleton space.
    void computeWorld(const Slot& slot, float* out) const;
    bool operator==(const VertexList&) const = default;
};

class Attachment {
public:
    virtual ~Attachment() = default;
    AttachmentType type() const { return type_; }
    const std::string& name() const { return name_; }
    // Same kind and same content.
    virtual bool equals(const Attachment& other) const = 0;
    bool operator==(const Attachment&) const = default;

protected:
    Attachment(AttachmentType type, std::string name) : type_(type), name_(std::move(name)) {}

private:
    AttachmentType type_;
    std::string name_;
};

class RegionAttachment final : public Attachment {
public:
    explicit RegionAttachment(std::string name)
        : Attachment(AttachmentType::Region, std::move(name)) {}

    std::string path;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 32, height = 32;
    Color color;
    // Resolved from the atlas; empty when the data was read without one.
    std::optional<AtlasRegion> region;
    // The quad corners in bone space (bottom-left, top-left, top-right,
    // bottom-right) and their texture coordinates; set by updateGeometry().
    std::array<float, 8> offsets{};
    std::array<float, 8> uvs{};

    // Recomputes offsets and uvs from the fields and the region.
    void updateGeometry();
    // The 4 corners in skeleton space, 8 floats.
    void worldVertices(const Bone& bone, float* out) const;

    bool equals(const Attachment& other) const override;
    // Compares what was read; offsets and uvs follow from it.
    bool operator==(const RegionAttachment& o) const;
};

class MeshAttachment final : public Attachment {
public:
    explicit MeshAttachment(std::string name) : Attachment(AttachmentType::Mesh, std::move(name)) {}

    std::string path;
    Color color;
    // 0..1 within the region, 2 per vertex.
    std::vector<float> regionUVs;
    std::vector<int> triangles;
    VertexList vertices;
    int hullLength = 0;
    float width = 0, height = 0;
    std::optional<AtlasRegion> region;
    // Page texture coordinates, 2 per vertex; set by updateUVs().
    std::vector<float> uvs;

    void updateUVs();
    bool equals(const Attachment& other) const override;
    // Compares what was read; uvs follow from it.
    bool operator==(const MeshAttachment& o) const;
};

class BoxAttachment final : public Attachment {
public:
    explicit BoxAttachment(std::string name)
        : Attachment(AttachmentType::BoundingBox, std::move(name)) {}

    VertexList vertices;

    // x,y pairs in skeleton space (the skeleton's origin, before any node
    // transform), after the bone transforms and weights of the current pose.
    std::vector<float> worldVertices(const Slot& slot) const;

    bool equals(const Attachment& other) const override;
    bool operator==(const BoxAttachment&) const = default;
};

}  // namespace skel
