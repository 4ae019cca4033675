#include "app/layout_lookup.h"

#include "data/package_loader.h"
#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/widget.h"

namespace zib::zccs {

namespace {

constexpr const char* kTag = "Layout";

// The sheet package of a "textures" entry: its part before the last ".";
// empty when the entry is empty or names a path the content must not reach.
std::string sheetPackage(const std::string& entry) {
    const size_t dot = entry.rfind('.');
    std::string name = dot == std::string::npos ? entry : entry.substr(0, dot);
    if (name.empty()) return name;
    const bool absolute = name[0] == '/' || name[0] == '\\';
    bool parent = false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) parent = true;
        start = end + 1;
    }
    if (absolute || parent) {
        ENG_LOGW(kTag, "sheet %s is outside the content; not opened", entry.c_str());
        return "";
    }
    return name;
}

}  // namespace

eng::ui::Widget* getCCSUICfg(const std::string& layoutName) {
    return getCCSUICfg(layoutName, ResourceManager::instance(), *PackageLoader::instance());
}

eng::ui::Widget* getCCSUICfg(const std::string& layoutName, const ResourceManager& store,
                             PackageLoader& loader) {
    const std::string text = store.getUICfg(layoutName);
    if (text.empty()) {
        ENG_LOGW(kTag, "no layout document %s", layoutName.c_str());
        return nullptr;
    }
    for (const std::string& entry : eng::ui::LayoutReader::textureList(text)) {
        const std::string package = sheetPackage(entry);
        if (!package.empty()) loader.genUIPackage(package);
    }
    // The reader says why a document does not build.
    eng::ui::Widget* tree = eng::ui::LayoutReader::build(layoutName, text);
    if (!tree) ENG_LOGW(kTag, "layout %s gives no widgets", layoutName.c_str());
    return tree;
}

}  // namespace zib::zccs
