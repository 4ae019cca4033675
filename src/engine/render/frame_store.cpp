/*
 * Turns frame-sheet dictionaries into named sprite frames over a shared texture and keeps them for
 * lookup. The file loaders find the sheet and its texture, then hand both to addSheet(), which
 * decodes the entries by format with the text parsers here. Two maps must be kept in step: frames_
 * holds the frames by name, and sheets_ records which names each sheet brought. A key in sheets_
 * is what marks a sheet as loaded, so the removal methods decide through it whether a later load
 * reads the file again.
 */
#include "engine/render/frame_store.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/base/log.h"
#include "engine/platform/files.h"
#include "engine/render/texture_store.h"

namespace eng {

// ---- SpriteFrame -----------------------------------------------------------

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                                 Size originalSize) {
    return createAuto<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    return create(texture, rect, false, {}, rect.size);
}

bool SpriteFrame::init(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                       Size originalSize) {
    // The frame holds a reference to its texture, so the texture lives at least as long as the
    // frame; the checks here let texture() be used without a null test on any frame that create()
    // returned.
    if (!texture) {
        ENG_LOGW("frames", "refused a sprite frame without a texture");
        return false;
    }
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

// ---- Text forms ------------------------------------------------------------

namespace {
// Scans for characters that can start a number and skips all others, so "{{1,2},{3,4}}" gives 1,
// 2, 3, 4. Separators are not checked, and the order of the numbers alone gives them their
// meaning.
std::vector<float> numbersIn(std::string_view s) {
    std::vector<float> out;
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        bool starts = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
        if (!starts) {
            ++i;
            continue;
        }
        float v = 0;
        const char* first = s.data() + i;
        // from_chars takes a leading minus but no plus, so the plus is stepped over.
        if (c == '+') ++first;
        auto r = std::from_chars(first, s.data() + s.size(), v);
        if (r.ec != std::errc()) {
            // A lone sign or point is no number; moving on by one character keeps the loop from
            // stalling.
            ++i;
            continue;
        }
        // "-inf" does parse here. It is stored as 0 rather than dropped, so the numbers after it
        // keep their positions.
        out.push_back(std::isfinite(v) ? v : 0.0f);
        i = static_cast<size_t>(r.ptr - s.data());
    }
    return out;
}
float nth(const std::vector<float>& v, size_t i) {
    return i < v.size() ? v[i] : 0.0f;
}
}  // namespace

Vec2 parseVec2(std::string_view text) {
    auto n = numbersIn(text);
    return {nth(n, 0), nth(n, 1)};
}
Size parseSize(std::string_view text) {
    auto n = numbersIn(text);
    return {nth(n, 0), nth(n, 1)};
}
Rect parseRect(std::string_view text) {
    auto n = numbersIn(text);
    return {nth(n, 0), nth(n, 1), nth(n, 2), nth(n, 3)};
}

// ---- FrameStore ------------------------------------------------------------

FrameStore::FrameStore(Files& files, TextureStore& textures) : files_(files), textures_(textures) {}
FrameStore::~FrameStore() = default;

namespace {
// Keeps the trailing slash, so a file name can be appended directly: "ui/a.plist" gives "ui/", and
// a bare name gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
std::string withPngExtension(const std::string& path) {
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a directory, not to an extension: "v1.2/hero" becomes
    // "v1.2/hero.png" and not "v1.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + ".png";
    return path.substr(0, dot) + ".png";
}
Size absRounded(Size s) {
    return {std::round(std::fabs(s.width)), std::round(std::fabs(s.height))};
}
}  // namespace

// Everything that can refuse the sheet is checked before sheets_ is touched, so a refused sheet
// does not count as loaded. After that point bad entries are skipped one by one and the result is
// true, even if no frame was usable.
bool FrameStore::addSheet(const ValueMap& sheet, Texture* texture, const std::string& key) {
    if (!texture) {
        ENG_LOGW("frames", "sheet %s: no texture", key.c_str());
        return false;
    }
    const Value* framesValue = sheet.find("frames");
    if (!framesValue || !framesValue->isMap()) {
        ENG_LOGW("frames", "sheet %s: no \"frames\" dictionary", key.c_str());
        return false;
    }
    const ValueMap& meta = sheet.at("metadata").asValueMap();
    // A sheet that names no format is read as format 0.
    int format = meta.contains("format") ? meta.at("format").asInt() : 0;
    if (format < 0 || format > 3) {
        ENG_LOGW("frames", "sheet %s: format %d is not read", key.c_str(), format);
        return false;
    }
    // This creates the key, which marks the sheet as loaded. Adding under a key already present
    // appends to its names.
    std::vector<std::string>& names = sheets_[key];
    size_t skipped = 0;
    for (const auto& [name, v] : framesValue->asValueMap()) {
        if (!v.isMap()) {
            ++skipped;
            continue;
        }
        const ValueMap& f = v.asValueMap();
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size original;
        std::vector<std::string> aliases;
        if (format == 0) {
            rect = {f.at("x").asFloat(), f.at("y").asFloat(), f.at("width").asFloat(),
                    f.at("height").asFloat()};
            offset = {f.at("offsetX").asFloat(), f.at("offsetY").asFloat()};
            original = {static_cast<float>(f.at("originalWidth").asInt()),
                        static_cast<float>(f.at("originalHeight").asInt())};
            // Only when both sides are 0 does the trimmed size stand in for the original; one side
            // of 0 is kept as given.
            if (original.width == 0 && original.height == 0) original = rect.size;
        } else if (format == 1 || format == 2) {
            rect = parseRect(f.at("frame").str());
            // Format 1 shares its keys with format 2 but is never rotated, whatever the entry
            // says.
            rotated = format == 2 && f.at("rotated").asBool();
            offset = parseVec2(f.at("offset").str());
            original = f.contains("sourceSize") ? parseSize(f.at("sourceSize").str()) : rect.size;
        } else {
            rect = parseRect(f.at("textureRect").str());
            rotated = f.at("textureRotated").asBool();
            offset = parseVec2(f.at("spriteOffset").str());
            original = f.contains("spriteSourceSize") ? parseSize(f.at("spriteSourceSize").str())
                                                      : rect.size;
            for (const Value& a : f.at("aliases").asValueVector())
                if (!a.str().empty()) aliases.push_back(a.str());
        }
        if (rect.size.width <= 0 || rect.size.height <= 0) {
            ++skipped;
            continue;
        }
        SpriteFrame* frame =
            SpriteFrame::create(texture, rect, rotated, offset, absRounded(original));
        if (!frame) {
            ++skipped;
            continue;
        }
        frame->setName(name);
        addFrame(frame, name);
        names.push_back(name);
        for (const auto& alias : aliases) {
            // An alias points to the same frame object, whose name() stays the main name. It is
            // recorded in names as well, so that removeSheet() erases it too.
            frames_[alias] = frame;
            names.push_back(alias);
        }
    }
    if (skipped)
        ENG_LOGW("frames", "sheet %s: %zu unusable frame entries skipped", key.c_str(), skipped);
    return true;
}

bool FrameStore::addSheetFile(const std::string& plistName) {
    // The key is the name as the caller wrote it, not the full path, so two spellings of one file
    // count as two sheets.
    if (isLoaded(plistName)) return true;
    std::string full = files_.fullPathFor(plistName);
    if (full.empty()) {
        ENG_LOGW("frames", "sheet %s not found", plistName.c_str());
        return false;
    }
    ValueMap sheet = files_.readValueMap(full);
    if (sheet.empty()) return false;  // readValueMap logged it
    const ValueMap& meta = sheet.at("metadata").asValueMap();
    std::string textureFile = meta.at("realTextureFileName").str();
    if (textureFile.empty()) textureFile = meta.at("textureFileName").str();
    std::string texturePath;
    if (!textureFile.empty()) {
        // For "ui/a.plist" with texture "a.png", "ui/a.png" is tried first; if it does not exist,
        // plain "a.png" is used.
        std::string beside = directoryOf(plistName) + textureFile;
        texturePath = files_.exists(beside) ? beside : textureFile;
    } else {
        texturePath = withPngExtension(plistName);
    }
    Texture* texture = textures_.addImage(texturePath);
    // Returning before addSheet() leaves the key unset, so a later call tries the sheet again.
    if (!texture) {
        ENG_LOGW("frames", "sheet %s: its texture %s is missing or unreadable", plistName.c_str(),
                 texturePath.c_str());
        return false;
    }
    return addSheet(sheet, texture, plistName);
}

bool FrameStore::addSheetFile(const std::string& plistName, const std::string& textureFile) {
    if (isLoaded(plistName)) return true;
    ValueMap sheet = files_.readValueMap(plistName);
    if (sheet.empty()) return false;
    Texture* texture = textures_.addImage(textureFile);
    if (!texture) return false;
    return addSheet(sheet, texture, plistName);
}

void FrameStore::addFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // A frame that already has a name keeps it, even when stored under a different one.
    if (frame->name().empty()) frame->setName(name);
    frames_[name] = frame;
}

SpriteFrame* FrameStore::find(const std::string& name) const {
    auto it = frames_.find(name);
    // The pointer is borrowed: a caller that keeps it past the frame's removal from the store must
    // hold its own reference.
    return it == frames_.end() ? nullptr : it->second.get();
}

void FrameStore::removeFrame(const std::string& name) {
    // The sheet's name list is left alone, so the sheet still counts as loaded and addSheetFile()
    // will not bring the frame back.
    frames_.erase(name);
}

void FrameStore::removeSheet(const std::string& key) {
    auto it = sheets_.find(key);
    if (it == sheets_.end()) return;
    // Names already removed singly may still be listed; erasing an absent one does nothing.
    for (const auto& name : it->second) frames_.erase(name);
    sheets_.erase(it);
}

size_t FrameStore::removeUnused() {
    // A frame is unused when every reference to it is one of ours (a frame
    // with aliases sits under several names).
    std::map<const SpriteFrame*, int> held;
    for (const auto& [name, f] : frames_) ++held[f.get()];
    std::vector<std::string> removed;
    for (auto it = frames_.begin(); it != frames_.end();) {
        if (it->second->refCount() == held[it->second.get()]) {
            removed.push_back(it->first);
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
    if (removed.empty()) return 0;
    // The binary search below needs the names in order.
    std::sort(removed.begin(), removed.end());
    for (auto it = sheets_.begin(); it != sheets_.end();) {
        bool lost = false;
        for (const auto& name : it->second) {
            if (std::binary_search(removed.begin(), removed.end(), name)) {
                lost = true;
                break;
            }
        }
        // One lost name is enough to forget the sheet. Its other frames stay in frames_ and are
        // replaced when the sheet is added again.
        it = lost ? sheets_.erase(it) : std::next(it);
    }
    return removed.size();
}

void FrameStore::removeAll() {
    // Both maps go together; with sheets_ left filled, addSheetFile() would report success without
    // restoring any frame.
    frames_.clear();
    sheets_.clear();
}

}  // namespace eng
