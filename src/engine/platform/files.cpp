/*
 * Finds, reads and replaces files. Names are resolved through the search paths and roots, and
 * found paths are cached under a mutex shared with the setters. Writes resolve separately, against
 * the writable folder, and drop that cache afterwards because a new or removed file can change
 * what a name resolves to.
 */
#include "engine/platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/base/log.h"
#include "engine/format/plist.h"

namespace eng {
namespace {

// An empty path stays empty; adding a slash would turn it into the filesystem root.
std::string withSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}

// Leading slashes of the name are dropped, so "a/" and "/b" join to "a/b".
std::string join(const std::string& dir, std::string_view name) {
    std::string out = dir;
    if (!out.empty() && out.back() != '/') out += '/';
    while (!name.empty() && name[0] == '/') name.remove_prefix(1);
    out += name;
    return out;
}

std::atomic<uint64_t> g_tempCounter{0};

}  // namespace

Files::Files(std::vector<std::string> resourceRoots, std::string writablePath) {
    setResourceRoots(std::move(resourceRoots));
    writable_ = withSlash(std::move(writablePath));
    makeDirs(writable_);
}

void Files::setResourceRoots(std::vector<std::string> roots) {
    std::lock_guard<std::mutex> lock(mutex_);
    roots_.clear();
    for (auto& r : roots) roots_.push_back(withSlash(std::move(r)));
    // Cached hits may point into the old roots, so they go under the same lock as the change.
    hits_.clear();
}

void Files::setSearchPaths(std::vector<std::string> paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.clear();
    for (auto& p : paths) searchPaths_.push_back(withSlash(std::move(p)));
    hits_.clear();
}

std::vector<std::string> Files::searchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

// Only regular files count, so a directory of the same name does not end a search.
bool Files::fileExists(const std::string& fullPath) {
    struct stat st {};
    return ::stat(fullPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// With search paths "hd/" and "sd/" and roots "/a/" and "/b/", x is tried as /a/hd/x, /b/hd/x,
// /a/sd/x, /b/sd/x, /a/x and /b/x.
std::string Files::fullPathFor(std::string_view name) const {
    if (name.empty()) return {};
    std::string key(name);
    if (isAbsolute(name)) return fileExists(key) ? key : std::string();

    // Copies taken under the lock let the disk checks below run without holding it.
    std::vector<std::string> roots, paths;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = hits_.find(key);
        if (it != hits_.end()) return it->second;
        roots = roots_;
        paths = searchPaths_;
    }
    std::string found;
    for (const auto& sp : paths) {
        // An absolute search path is tried once, by itself, and not combined with the roots.
        if (isAbsolute(sp)) {
            std::string candidate = join(sp, name);
            if (fileExists(candidate)) {
                found = candidate;
                break;
            }
            continue;
        }
        for (const auto& root : roots) {
            std::string candidate = join(root + sp, name);
            if (fileExists(candidate)) {
                found = candidate;
                break;
            }
        }
        if (!found.empty()) break;
    }
    if (found.empty()) {
        for (const auto& root : roots) {
            std::string candidate = join(root, name);
            if (fileExists(candidate)) {
                found = candidate;
                break;
            }
        }
    }
    // Misses are not cached, so a file that appears later can still be found.
    if (!found.empty()) {
        std::lock_guard<std::mutex> lock(mutex_);
        hits_[key] = found;
    }
    return found;
}

std::optional<std::string> Files::readFile(const std::string& fullPath) {
    FILE* f = std::fopen(fullPath.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string out;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    // fread returns 0 at both the end and an error; ferror tells them apart, so a partial read is
    // not returned as a whole file. An empty file gives an empty string, not nullopt.
    bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) return std::nullopt;
    return out;
}

std::optional<std::string> Files::readBytes(std::string_view name) const {
    std::string path = fullPathFor(name);
    if (path.empty()) return std::nullopt;
    return readFile(path);
}

ValueMap Files::readValueMap(std::string_view name) const {
    auto bytes = readBytes(name);
    if (!bytes) {
        ENG_LOGW("files", "%.*s: not found", static_cast<int>(name.size()), name.data());
        return {};
    }
    return plist::readDictionary(*bytes, name);
}

ValueMap Files::valueMapFromBytes(std::string_view bytes, std::string_view nameForLog) {
    return plist::readDictionary(bytes, nameForLog);
}

std::string Files::writableFile(std::string_view name) const { return join(writable_, name); }

std::string Files::resolveWrite(std::string_view path) const {
    return isAbsolute(path) ? std::string(path) : writableFile(path);
}

void Files::dropCache() {
    std::lock_guard<std::mutex> lock(mutex_);
    hits_.clear();
}

bool Files::writeFileAtomic(const std::string& fullPath, std::string_view bytes) {
    std::error_code ec;
    std::filesystem::path target(fullPath);
    // The error code is not checked here: if the folder could not be made, opening the temporary
    // file fails and reports it.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    // The temporary file sits beside the target because rename cannot cross filesystems. The
    // process id and counter keep simultaneous writers, in this process or another, from sharing
    // one.
    std::string tmp = fullPath + ".tmp." + std::to_string(::getpid()) + "." +
                      std::to_string(g_tempCounter.fetch_add(1));
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        ENG_LOGE("files", "cannot write %s: %s", tmp.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Each step runs even after an earlier failure, so the file is always closed. The data is
    // flushed and synced before the rename, so the target is replaced only once the new content
    // has been written out.
    ok = (std::fflush(f) == 0) && ok;
    ok = (::fsync(::fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), fullPath.c_str()) != 0) {
        ENG_LOGE("files", "cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool Files::writeText(std::string_view path, std::string_view text) { return writeBytes(path, text); }

bool Files::writeBytes(std::string_view path, std::string_view bytes) {
    bool ok = writeFileAtomic(resolveWrite(path), bytes);
    // Dropped after the write, so later lookups see the new file, which may come earlier in the
    // search order than a cached hit.
    dropCache();
    return ok;
}

bool Files::remove(std::string_view path) {
    std::string full = resolveWrite(path);
    bool ok = std::remove(full.c_str()) == 0;
    dropCache();
    return ok;
}

// Folders that already exist count as success, since create_directories reports no error for them.
bool Files::makeDirs(std::string_view path) {
    std::error_code ec;
    std::filesystem::create_directories(resolveWrite(path), ec);
    return !ec;
}

}  // namespace eng
