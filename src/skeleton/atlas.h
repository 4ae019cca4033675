#pragma once
// Texture atlases in the atlas text format: pages (one picture each) and the
// named regions placed on them. An atlas is made on the main thread; once
// made, its look-ups are safe from any thread as long as nobody changes
// regions() at the same time.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace eng {
class Texture;
}

namespace skel {

// One page picture with the header of its block. Holds one reference to its
// texture. Shared by every region copied from it, so a page outlives the
// atlas that read it while a copied region still points at it.
class AtlasPage {
public:
    // Retains texture (which may be null).
    AtlasPage(std::string name, eng::Texture* texture);
    // Releases the texture. Off the thread that made the page, and while an
    // engine exists, the release is posted to the engine's main queue: the
    // last holder of a page can be a worker thread.
    ~AtlasPage();
    AtlasPage(const AtlasPage&) = delete;
    AtlasPage& operator=(const AtlasPage&) = delete;

    const std::string& name() const { return name_; }
    eng::Texture* texture() const { return texture_; }

    // Header values; width/height are 0 when the block gave no size.
    int width = 0;
    int height = 0;
    std::string format;
    std::string minFilter;
    std::string magFilter;
    std::string repeat;
    bool pma = false;
    float scale = 1.0f;

private:
    std::string name_;
    eng::Texture* texture_ = nullptr;
    std::thread::id owner_;
};

// A plain copyable record: where a region sits on its page. Sizes are the
// region's own (unrotated) sizes; a rotated region is stored turned 90
// degrees clockwise on the page, so it covers height x width pixels there.
struct AtlasRegion {
    std::string name;
    std::shared_ptr<AtlasPage> page;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Whitespace stripped by the packer: the offset of the kept pixels from
    // the original picture's bottom-left corner, and the original size.
    float offsetX = 0;
    float offsetY = 0;
    int originalWidth = 0;
    int originalHeight = 0;
    bool rotate = false;
    int degrees = 0;
    int index = -1;
    // Texture coordinates of the packed rectangle, from the page size.
    float u = 0, v = 0, u2 = 0, v2 = 0;

    bool operator==(const AtlasRegion&) const = default;
};

class Atlas {
public:
    // Page name -> texture, or null (a page without a picture is allowed).
    using PageLoader = std::function<eng::Texture*(const std::string& pageName)>;

    // Parses the atlas text; null and one log line when it is malformed.
    // Main thread (the loader makes textures). The loader may be empty.
    static std::shared_ptr<Atlas> parse(std::string_view text, const PageLoader& loader);

    const std::vector<std::shared_ptr<AtlasPage>>& pages() const { return pages_; }
    // Changeable in place: a region copied over from a companion atlas keeps
    // that companion's page alive.
    std::vector<AtlasRegion>& regions() { return regions_; }
    const std::vector<AtlasRegion>& regions() const { return regions_; }
    // The first region of that name, or null.
    const AtlasRegion* findRegion(std::string_view name) const;

private:
    friend struct AtlasParser;
    std::vector<std::shared_ptr<AtlasPage>> pages_;
    std::vector<AtlasRegion> regions_;
};

// The page names of an atlas text before any atlas exists: its lines,
// trimmed, that contain ".png", in order; at most 256 names of at most 255
// bytes each (longer names are cut). Safe on any thread.
std::vector<std::string> atlasPageNames(std::string_view text);

// Fills u/v/u2/v2 from the region's placement and its page's size.
void updateRegionUVs(AtlasRegion& region);

}  // namespace skel
