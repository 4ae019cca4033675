#pragma once
// Sprite frames (a part of a texture with its trim) and the engine's store
// of them, filled from frame-sheet property lists (formats 0-3). Main
// thread only.
//
// A frame's rect is in texture pixels (rows top-down) with the size the
// frame shows; a rotated frame is stored turned 90 degrees clockwise, so it
// covers rect.size swapped in the texture. The offset moves the trimmed
// picture's centre from the centre of the original (untrimmed) size, y up.
#include <map>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/base/ref_containers.h"
#include "engine/base/value.h"
#include "engine/render/texture.h"

namespace eng {

class Files;
class TextureStore;

class SpriteFrame : public Ref {
public:
    // Autoreleased; null without a texture.
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                               Size originalSize);
    // The whole rect, untrimmed and not rotated.
    static SpriteFrame* create(Texture* texture, const Rect& rect);

    Texture* texture() const { return texture_.get(); }
    const Rect& rect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 offset() const { return offset_; }
    Size originalSize() const { return originalSize_; }
    // The name the store knows it by (empty for a frame made by hand).
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    bool init(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize);

private:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

// "{x,y}", "{{x,y},{w,h}}" and the like: the numbers in order, whatever the
// braces. Missing numbers read as 0.
Vec2 parseVec2(std::string_view text);
Size parseSize(std::string_view text);
Rect parseRect(std::string_view text);

class FrameStore {
public:
    FrameStore(Files& files, TextureStore& textures);
    ~FrameStore();
    FrameStore(const FrameStore&) = delete;
    FrameStore& operator=(const FrameStore&) = delete;

    // Adds every frame of a frame-sheet dictionary over the texture and
    // marks the sheet loaded under key. A frame name already present is
    // replaced. False (one log line, nothing added) for a dictionary without
    // frames, an unknown format or a null texture.
    bool addSheet(const ValueMap& sheet, Texture* texture, const std::string& key);
    // Reads a sheet file; its texture comes from the metadata's
    // "realTextureFileName" / "textureFileName" (next to the sheet, else as
    // named), else from the sheet's name with ".png". Keyed by the name as
    // given; a sheet already loaded is not read again.
    bool addSheetFile(const std::string& plistName);
    // The same with the texture file given.
    bool addSheetFile(const std::string& plistName, const std::string& textureFile);
    bool isLoaded(const std::string& key) const { return sheets_.count(key) != 0; }

    // Retains the frame; a name already present is replaced.
    void addFrame(SpriteFrame* frame, const std::string& name);
    // Null when missing (no log: callers test it).
    SpriteFrame* find(const std::string& name) const;
    void removeFrame(const std::string& name);
    // The frames a sheet added (those still holding its name) and its key.
    void removeSheet(const std::string& key);
    // Removes the frames held only by the store, and forgets the key of
    // every sheet that lost one, so the sheet can be added again. Returns the
    // number of frames removed.
    size_t removeUnused();
    void removeAll();
    size_t size() const { return frames_.size(); }

private:
    Files& files_;
    TextureStore& textures_;
    std::map<std::string, RefPtr<SpriteFrame>, std::less<>> frames_;
    // Sheet key -> the frame names it added.
    std::map<std::string, std::vector<std::string>> sheets_;
};

}  // namespace eng
