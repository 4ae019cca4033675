/*
 * Reads a text atlas into pages and regions and works out each region's texture coordinates. The
 * parser goes line by line: the first line after a blank one names a page, the key lines after it
 * describe that page, and a line without a colon opens a region that takes the keys from then on.
 * A malformed value in a key it uses, or a page name containing a colon, fails the whole parse.
 * Pages keep their texture retained and take care on which thread they let it go. The page name
 * scan at the end is separate and does not use the parser.
 */
#include "skeleton/atlas.h"

#include <charconv>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/render/texture.h"
#include "skeleton/text_util.h"

namespace skel {

// Remembers the constructing thread as the one on which the destructor may release directly. A
// null texture is allowed and leaves nothing to release.
AtlasPage::AtlasPage(std::string name, eng::Texture* texture)
    : name_(std::move(name)), texture_(texture), owner_(std::this_thread::get_id()) {
    if (texture_) texture_->retain();
}

AtlasPage::~AtlasPage() {
    if (!texture_) return;
    eng::Engine* engine = eng::Engine::current();
    if (std::this_thread::get_id() != owner_ && engine) {
        // Releasing here could delete the texture on this worker, beside the
        // main thread's stores. The holder releases when the task is run or
        // dropped, and both happen on the main thread.
        std::shared_ptr<eng::Texture> holder(texture_, [](eng::Texture* t) { t->release(); });
        // Moved rather than copied: a copy left in this scope could be the last owner and release
        // the texture on this thread after all.
        engine->mainQueue().post([holder = std::move(holder)]() {});
    } else {
        texture_->release();
    }
}

// With duplicate names the first one wins. The pointer leads into regions_, so it must not be kept
// across changes to that list.
const AtlasRegion* Atlas::findRegion(std::string_view name) const {
    for (const auto& r : regions_)
        if (r.name == name) return &r;
    return nullptr;
}

// A region without a page, or on a page without a size, gets all zeros instead of a division by 0.
// Call it again after changing the placement or the page size, since the coordinates are stored.
void updateRegionUVs(AtlasRegion& region) {
    int pw = 0, ph = 0;
    if (region.page) {
        pw = region.page->width;
        ph = region.page->height;
    }
    if (pw <= 0 || ph <= 0) {
        region.u = region.v = region.u2 = region.v2 = 0;
        return;
    }
    // A rotated region lies on its side in the page, so its sides swap. At x 50, y 20 with width
    // 40 and height 10 on a 100 by 200 page, it covers 10 by 40: u 0.5 to 0.6, v 0.1 to 0.3.
    int packedW = region.rotate ? region.height : region.width;
    int packedH = region.rotate ? region.width : region.height;
    // In double: placements near the int limits must not overflow.
    double x = region.x, y = region.y;
    region.u = static_cast<float>(x / pw);
    region.v = static_cast<float>(y / ph);
    region.u2 = static_cast<float>((x + packedW) / pw);
    region.v2 = static_cast<float>((y + packedH) / ph);
}

namespace {

// Parses "a, b, c" into exactly n numbers.
template <typename T>
bool parseNumbers(std::string_view value, T* out, int n) {
    // Each token must be a number to its last character, so "1,,2", a trailing comma and "1.5" for
    // an int all fail. Numbers before the bad one are already written to out, which is why callers
    // parse into locals and copy only on success.
    int got = 0;
    size_t pos = 0;
    for (;;) {
        size_t comma = value.find(',', pos);
        std::string_view tok =
            trim(value.substr(pos, comma == std::string_view::npos ? value.npos : comma - pos));
        // The count is checked before the write, so a surplus value fails instead of running past
        // the end of out.
        if (got == n || tok.empty()) return false;
        auto res = std::from_chars(tok.data(), tok.data() + tok.size(), out[got]);
        if (res.ec != std::errc() || res.ptr != tok.data() + tok.size()) return false;
        ++got;
        if (comma == std::string_view::npos) break;
        pos = comma + 1;
    }
    return got == n;
}

// A single value serves for both, and only the first comma splits: "a, b, c" gives "a" and "b, c".
// An empty part fails.
bool parseTwoStrings(std::string_view value, std::string& a, std::string& b) {
    size_t comma = value.find(',');
    if (comma == std::string_view::npos) {
        a = b = std::string(trim(value));
        return !a.empty();
    }
    a = std::string(trim(value.substr(0, comma)));
    b = std::string(trim(value.substr(comma + 1)));
    return !a.empty() && !b.empty();
}

}  // namespace

// State of one parse. The region being read stays in region until finishRegion() stores it, and
// inRegion decides whether key lines go to it or to the page. The loader is held by reference, so
// it must outlive the parser.
struct AtlasParser {
    std::shared_ptr<Atlas> atlas = std::make_shared<Atlas>();
    const Atlas::PageLoader& loader;
    std::shared_ptr<AtlasPage> page;
    AtlasRegion region;
    bool inRegion = false;
    bool hasOrig = false;
    int lineNo = 0;

    explicit AtlasParser(const Atlas::PageLoader& l) : loader(l) {}

    // Returns false in every case so that callers can log and give up in one statement.
    bool fail(const char* what, std::string_view line) {
        ENG_LOGW("skel", "atlas line %d: %s (\"%.*s\")", lineNo, what,
                 static_cast<int>(line.size()), line.data());
        return false;
    }

    // Runs once a region's keys are all read, because they may come in any order and the
    // coordinates need position, size and rotation together. Without an original size the region
    // counts as untrimmed and takes its packed size. Does nothing when no region is open.
    void finishRegion() {
        if (!inRegion) return;
        if (!hasOrig) {
            region.originalWidth = region.width;
            region.originalHeight = region.height;
        }
        updateRegionUVs(region);
        atlas->regions().push_back(std::move(region));
        region = AtlasRegion();
        inRegion = false;
        hasOrig = false;
    }

    // Closes the last region of the page before. The texture's size is only a starting value,
    // which a "size" key in the page header replaces; a page is made even when no texture was
    // loaded.
    void startPage(std::string_view name) {
        finishRegion();
        eng::Texture* tex = loader ? loader(std::string(name)) : nullptr;
        page = std::make_shared<AtlasPage>(std::string(name), tex);
        if (tex) {
            page->width = tex->width();
            page->height = tex->height();
        }
        atlas->pages_.push_back(page);
    }

    bool pageKey(std::string_view key, std::string_view value, std::string_view line) {
        if (key == "size") {
            int wh[2];
            if (!parseNumbers(value, wh, 2) || wh[0] < 0 || wh[1] < 0)
                return fail("bad page size", line);
            page->width = wh[0];
            page->height = wh[1];
        } else if (key == "format") {
            page->format = std::string(value);
        } else if (key == "filter") {
            if (!parseTwoStrings(value, page->minFilter, page->magFilter))
                return fail("bad filter", line);
        } else if (key == "repeat") {
            page->repeat = std::string(value);
        } else if (key == "pma") {
            page->pma = value == "true";
        } else if (key == "scale") {
            float s;
            if (!parseNumbers(value, &s, 1)) return fail("bad page scale", line);
            page->scale = s;
        }
        // Other header keys carry nothing we use.
        return true;
    }

    bool regionKey(std::string_view key, std::string_view value, std::string_view line) {
        if (key == "rotate") {
            if (value == "true") {
                region.degrees = 90;
            } else if (value == "false") {
                region.degrees = 0;
            } else {
                int d;
                if (!parseNumbers(value, &d, 1)) return fail("bad rotate", line);
                region.degrees = d;
            }
            // Only a quarter turn swaps the sides. 180 is kept in degrees but leaves rotate false.
            region.rotate = region.degrees == 90 || region.degrees == 270;
        } else if (key == "xy") {
            int v[2];
            if (!parseNumbers(value, v, 2)) return fail("bad xy", line);
            region.x = v[0];
            region.y = v[1];
        } else if (key == "size") {
            int v[2];
            if (!parseNumbers(value, v, 2) || v[0] < 0 || v[1] < 0) return fail("bad size", line);
            region.width = v[0];
            region.height = v[1];
        } else if (key == "bounds") {
            int v[4];
            if (!parseNumbers(value, v, 4) || v[2] < 0 || v[3] < 0) return fail("bad bounds", line);
            region.x = v[0];
            region.y = v[1];
            region.width = v[2];
            region.height = v[3];
        } else if (key == "orig") {
            int v[2];
            if (!parseNumbers(value, v, 2) || v[0] < 0 || v[1] < 0) return fail("bad orig", line);
            region.originalWidth = v[0];
            region.originalHeight = v[1];
            hasOrig = true;
        } else if (key == "offset") {
            float v[2];
            if (!parseNumbers(value, v, 2)) return fail("bad offset", line);
            region.offsetX = v[0];
            region.offsetY = v[1];
        } else if (key == "offsets") {
            float v[4];
            // The original size must be a plausible pixel count ("nan" and
            // "inf" parse as numbers).
            if (!parseNumbers(value, v, 4) || !(v[2] >= 0 && v[2] <= 1e9f) ||
                !(v[3] >= 0 && v[3] <= 1e9f))
                return fail("bad offsets", line);
            region.offsetX = v[0];
            region.offsetY = v[1];
            // The cast cuts off the fraction, so 64.9 becomes 64, and the upper bound checked
            // before keeps the value within an int.
            region.originalWidth = static_cast<int>(v[2]);
            region.originalHeight = static_cast<int>(v[3]);
            hasOrig = true;
        } else if (key == "index") {
            int i;
            if (!parseNumbers(value, &i, 1)) return fail("bad index", line);
            region.index = i;
        }
        // Other region keys (splits, pads, custom values) are not used.
        return true;
    }

    bool run(std::string_view text) {
        bool expectPage = true;
        size_t pos = 0;
        while (pos <= text.size()) {
            size_t nl = text.find('\n', pos);
            std::string_view raw =
                text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
            // Moving past the end when there is no further newline is what ends the loop. Text
            // that ends in a newline gets one more, empty line, which is harmless.
            pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
            ++lineNo;
            std::string_view line = trim(raw);
            // A blank line only announces a page; the open region is stored by the next
            // startPage() or at the end of the text.
            if (line.empty()) {
                expectPage = true;
                continue;
            }
            size_t colon = line.find(':');
            if (expectPage) {
                if (colon != std::string_view::npos) return fail("expected a page name", line);
                startPage(line);
                expectPage = false;
                continue;
            }
            // Without a colon the line is a region name, so neither region names nor page names
            // can contain one. The split below uses the first colon, so a value may hold more.
            if (colon == std::string_view::npos) {
                finishRegion();
                region.name = std::string(line);
                region.page = page;
                inRegion = true;
                continue;
            }
            std::string_view key = trim(line.substr(0, colon));
            std::string_view value = trim(line.substr(colon + 1));
            bool ok = inRegion ? regionKey(key, value, line) : pageKey(key, value, line);
            if (!ok) return false;
        }
        finishRegion();
        return true;
    }
};

// On failure the half-built atlas goes away with the parser. Empty text is no failure: it yields
// an atlas without pages.
std::shared_ptr<Atlas> Atlas::parse(std::string_view text, const PageLoader& loader) {
    AtlasParser p(loader);
    if (!p.run(text)) return nullptr;
    return p.atlas;
}

// Goes by the text ".png" alone, ignoring the page structure, so a region name containing it is
// listed too and repeated names stay. It stops after 256 names and cuts each to 255 characters,
// which bounds the result for any input.
std::vector<std::string> atlasPageNames(std::string_view text) {
    std::vector<std::string> names;
    size_t pos = 0;
    while (pos < text.size() && names.size() < 256) {
        size_t nl = text.find('\n', pos);
        std::string_view line = trim(
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos));
        pos = nl == std::string_view::npos ? text.size() : nl + 1;
        if (line.find(".png") == std::string_view::npos) continue;
        names.emplace_back(line.substr(0, 255));
    }
    return names;
}

}  // namespace skel
