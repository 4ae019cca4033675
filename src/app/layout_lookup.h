#pragma once
// The layout look-up: a widget tree from a named layout document of the
// content store (loaded from "uicfg.zib" at start-up), built after the
// sprite sheets the document names are in the frame store. Main thread
// only.
#include <string>

namespace eng::ui {
class Widget;
}

namespace zib {

class PackageLoader;
class ResourceManager;

namespace zccs {

// A fresh autoreleased tree of the document stored under layoutName (for
// example "SavePanel.ExportJson"), or null, with one log line, when the
// store has no such document or it does not build. Every "textures" entry
// opens the sheet package named by its part before the last "." (once: a
// loaded sheet is not opened again); an entry naming a path outside the
// content ("..", an absolute path) is refused with a log line. The game's
// store and package loader.
eng::ui::Widget* getCCSUICfg(const std::string& layoutName);
// The same over a store and a loader of their own (tests, tools).
eng::ui::Widget* getCCSUICfg(const std::string& layoutName, const ResourceManager& store,
                             PackageLoader& loader);

}  // namespace zccs

}  // namespace zib
