/*
 * Hands every ".plist" entry that can be opened to a store, in package index order, and holds the
 * fixed list of resource search folders. Each entry is read whole and parsed before the next, and
 * the package is closed before the count is returned.
 */
#include "record_fixtures.h"

#include "data/resource_manager.h"
#include "engine/platform/files.h"
#include "package/zp_package.h"

namespace recfix {

size_t loadPackageTables(const std::string& package, zib::ResourceManager& store) {
    zp::IPackage* pkg = zp::open(package, zp::kOpenReadOnly);
    if (!pkg) return 0;
    size_t loaded = 0;
    char name[256];
    for (uint32_t i = 0; i < pkg->getFileCount(); ++i) {
        if (!pkg->getFileInfo(i, name, sizeof name)) continue;
        const std::string file = name;
        if (!file.ends_with(".plist")) continue;
        zp::IReadFile* f = pkg->openFile(file);
        if (!f) continue;
        std::string bytes(f->size(), '\0');
        f->read(reinterpret_cast<uint8_t*>(bytes.data()), f->size());
        pkg->closeFile(f);
        store.loadTempData(file, eng::Files::valueMapFromBytes(bytes, file));
        // Counts tables handed over, not tables kept: the store ignores an empty table and a
        // second one under a name it already holds.
        ++loaded;
    }
    zp::close(pkg);
    return loaded;
}

const std::vector<std::string>& searchPaths() {
    static const std::vector<std::string> paths = {
        "map",   "map/spine", "map/tile",     "ui",           "uicfg",     "config",
        "temp",  "player",    "effect",       "shader",       "mob",       "frame",
        "fonts", "sound",     "sound/common", "sound/effect", "sound/ui",  "reactor",
        "spine", "icon",      "particles",    "npc",          "projectile"};
    return paths;
}

}  // namespace recfix
