/*
 * Places attachments in skeleton space and on their atlas page. updateGeometry() and updateUVs()
 * derive texture coordinates, and for regions the quad corners, from the fields and the atlas
 * region, so they must run again after either changes. The world-vertex methods apply the bones'
 * current transforms to stored points and write plain x,y pairs. Equality leaves the derived
 * arrays out.
 */
#include "skeleton/attachment.h"

#include <cmath>

#include "skeleton/skeleton.h"

namespace skel {

// Two cursors walk the weighted lists: bi over bones, vi over values. With bones {2, 0, 3, 1, 5},
// the first vertex blends bones 0 and 3 from values 0 to 5, and the second follows bone 5 with
// values 6 to 8. Both lists must agree, as nothing here checks their ends.
void VertexList::computeWorld(const Slot& slot, float* out) const {
    if (!weighted) {
        const Bone& bone = slot.bone();
        for (int i = 0; i < count; ++i) {
            float vx = values[2 * i], vy = values[2 * i + 1];
            out[2 * i] = bone.a * vx + bone.b * vy + bone.worldX;
            out[2 * i + 1] = bone.c * vx + bone.d * vy + bone.worldY;
        }
        return;
    }
    const std::vector<Bone>& skeletonBones = slot.skeleton().bones();
    size_t bi = 0, vi = 0;
    for (int i = 0; i < count; ++i) {
        int n = bones[bi++];
        float wx = 0, wy = 0;
        for (int k = 0; k < n; ++k) {
            const Bone& bone = skeletonBones[static_cast<size_t>(bones[bi++])];
            float vx = values[vi], vy = values[vi + 1], w = values[vi + 2];
            vi += 3;
            // Weights are used as stored, without dividing by their sum: two bones at 0.5 each
            // give the midpoint of their two positions.
            wx += (bone.a * vx + bone.b * vy + bone.worldX) * w;
            wy += (bone.c * vx + bone.d * vy + bone.worldY) * w;
        }
        out[2 * i] = wx;
        out[2 * i + 1] = wy;
    }
}

void RegionAttachment::updateGeometry() {
    float regionW = width, regionH = height, origW = width, origH = height, offX = 0, offY = 0;
    if (region) {
        regionW = static_cast<float>(region->width);
        regionH = static_cast<float>(region->height);
        // An original size of 0 means nothing was stripped, so the packed size stands in and the
        // scale below stays well defined.
        origW = region->originalWidth > 0 ? static_cast<float>(region->originalWidth) : regionW;
        origH = region->originalHeight > 0 ? static_cast<float>(region->originalHeight) : regionH;
        offX = region->offsetX;
        offY = region->offsetY;
    }
    // The attachment's size stands for the original picture; the packed
    // pixels cover part of it, shifted by the stripped whitespace.
    float rsx = origW > 0 ? width / origW * scaleX : scaleX;
    float rsy = origH > 0 ? height / origH * scaleY : scaleY;
    // Example: width 100 for an original 200 wide gives rsx 0.5; with 20 stripped on the left and
    // 120 kept, the quad runs from -50 + 10 = -40 to -40 + 60 = 20.
    float lx = -width / 2 * scaleX + offX * rsx;
    float ly = -height / 2 * scaleY + offY * rsy;
    float lx2 = lx + regionW * rsx;
    float ly2 = ly + regionH * rsy;
    float rad = rotation * static_cast<float>(M_PI / 180.0);
    float cs = std::cos(rad), sn = std::sin(rad);
    // Corners are already scaled here, so the rotation turns them about the attachment's own
    // origin before x,y moves them.
    auto put = [&](int i, float px, float py) {
        offsets[2 * i] = px * cs - py * sn + x;
        offsets[2 * i + 1] = px * sn + py * cs + y;
    };
    put(0, lx, ly);
    put(1, lx, ly2);
    put(2, lx2, ly2);
    put(3, lx2, ly);

    float u = 0, v = 0, u2 = 1, v2 = 1;
    bool rotated = false;
    if (region) {
        u = region->u, v = region->v, u2 = region->u2, v2 = region->v2;
        rotated = region->rotate;
    }
    // Page v grows downwards. A rotated region is stored turned clockwise, so
    // the picture's bottom-left corner sits at the packed top-left.
    if (rotated) {
        uvs = {u, v, u2, v, u2, v2, u, v2};
    } else {
        // Same corner order as offsets; the two bottom corners take v2, the lower edge on the
        // page.
        uvs = {u, v2, u, v, u2, v, u2, v2};
    }
}

void RegionAttachment::worldVertices(const Bone& bone, float* out) const {
    for (int i = 0; i < 4; ++i) {
        float ox = offsets[2 * i], oy = offsets[2 * i + 1];
        out[2 * i] = bone.a * ox + bone.b * oy + bone.worldX;
        out[2 * i + 1] = bone.c * ox + bone.d * oy + bone.worldY;
    }
}

bool RegionAttachment::operator==(const RegionAttachment& o) const {
    return Attachment::operator==(o) && path == o.path && x == o.x && y == o.y &&
           rotation == o.rotation && scaleX == o.scaleX && scaleY == o.scaleY && width == o.width &&
           height == o.height && color == o.color && region == o.region;
}

// The kind is compared first because the static_cast is valid only for a matching class.
bool RegionAttachment::equals(const Attachment& other) const {
    return other.type() == type() && *this == static_cast<const RegionAttachment&>(other);
}

void MeshAttachment::updateUVs() {
    float u = 0, v = 0, u2 = 1, v2 = 1;
    bool rotated = false;
    if (region) {
        u = region->u, v = region->v, u2 = region->u2, v2 = region->v2;
        rotated = region->rotate;
    }
    uvs.resize(regionUVs.size());
    float w = u2 - u, h = v2 - v;
    for (size_t i = 0; i + 1 < regionUVs.size(); i += 2) {
        float ru = regionUVs[i], rv = regionUVs[i + 1];
        if (rotated) {
            // Agrees with the rotated quad in updateGeometry(): the bottom-left corner (0, 1)
            // lands on (u, v), the packed top-left.
            uvs[i] = u + (1 - rv) * w;
            uvs[i + 1] = v + ru * h;
        } else {
            uvs[i] = u + ru * w;
            uvs[i + 1] = v + rv * h;
        }
    }
}

bool MeshAttachment::operator==(const MeshAttachment& o) const {
    return Attachment::operator==(o) && path == o.path && color == o.color &&
           regionUVs == o.regionUVs && triangles == o.triangles && vertices == o.vertices &&
           hullLength == o.hullLength && width == o.width && height == o.height &&
           region == o.region;
}

bool MeshAttachment::equals(const Attachment& other) const {
    return other.type() == type() && *this == static_cast<const MeshAttachment&>(other);
}

std::vector<float> BoxAttachment::worldVertices(const Slot& slot) const {
    // Sized up front, since computeWorld() writes through a raw pointer.
    std::vector<float> out(static_cast<size_t>(vertices.count) * 2);
    vertices.computeWorld(slot, out.data());
    return out;
}

bool BoxAttachment::equals(const Attachment& other) const {
    return other.type() == type() && *this == static_cast<const BoxAttachment&>(other);
}

}  // namespace skel
