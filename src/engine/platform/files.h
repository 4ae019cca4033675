#pragma once
// File access for the engine and the game: resource roots with an ordered
// list of search paths (the earlier path wins), a writable folder, and reads
// and atomic writes. Reads are safe from any thread; the roots and search
// paths are set on the main thread before workers start.
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/value.h"

namespace eng {

class Files {
public:
    // writablePath must end in "/files" (a trailing '/' is added); the save
    // databases live in its sibling "databases" folder.
    Files(std::vector<std::string> resourceRoots, std::string writablePath);

    void setResourceRoots(std::vector<std::string> roots);
    const std::vector<std::string>& resourceRoots() const { return roots_; }
    // Replaces the search paths. Each is relative to every resource root
    // (tried root by root) unless absolute. A root itself is searched after
    // all its search paths.
    void setSearchPaths(std::vector<std::string> paths);
    std::vector<std::string> searchPaths() const;

    // The path of the first existing file for name: an absolute name that
    // exists is returned as it is; "" when nothing matches. Hits are cached.
    std::string fullPathFor(std::string_view name) const;
    bool exists(std::string_view name) const { return !fullPathFor(name).empty(); }

    std::optional<std::string> readBytes(std::string_view name) const;
    std::optional<std::string> readText(std::string_view name) const { return readBytes(name); }
    // The root dictionary of a property-list file, or an empty map and one
    // log line naming the file.
    ValueMap readValueMap(std::string_view name) const;
    static ValueMap valueMapFromBytes(std::string_view bytes, std::string_view nameForLog = "(memory)");

    // Writes go to absolute paths as given and to other names under the
    // writable folder; each writes a temporary file and renames it over the
    // target, making missing folders.
    bool writeText(std::string_view path, std::string_view text);
    bool writeBytes(std::string_view path, std::string_view bytes);
    bool remove(std::string_view path);
    bool makeDirs(std::string_view path);

    const std::string& writablePath() const { return writable_; }
    std::string writableFile(std::string_view name) const;

    static bool isAbsolute(std::string_view path) { return !path.empty() && path[0] == '/'; }
    static bool fileExists(const std::string& fullPath);
    static bool writeFileAtomic(const std::string& fullPath, std::string_view bytes);
    static std::optional<std::string> readFile(const std::string& fullPath);

private:
    std::string resolveWrite(std::string_view path) const;
    void dropCache();

    std::vector<std::string> roots_;
    std::vector<std::string> searchPaths_;
    std::string writable_;
    mutable std::mutex mutex_;
    mutable std::unordered_map<std::string, std::string> hits_;
};

}  // namespace eng
