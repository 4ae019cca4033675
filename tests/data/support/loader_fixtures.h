#pragma once
// The demo content as a battle load sees it: a store of its own filled the
// way the start-up loading does (preload lists, the template tables of
// "temp.zib" through the package loader, the record loaders a battle reads),
// and a summary of what a load left in the store.
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng_testing {
class HeadlessApp;
}
namespace zib {
class PackageLoader;
class ResourceManager;
}  // namespace zib

namespace loadfix {

// Sets the game's search paths and fills store through loader.
void loadDemoRecords(eng_testing::HeadlessApp& app, zib::ResourceManager& store,
                     zib::PackageLoader& loader);

// Every skeleton and atlas name a demo battle may leave in the store.
const std::vector<std::string>& demoNames();

// Per name: whether the store holds the skeleton, its retention counter and
// whether it awaits release; and whether it holds the atlas name + ".atlas".
struct Held {
    bool skeleton = false;
    std::optional<int> counter;
    bool awaiting = false;
    bool atlas = false;
    bool operator==(const Held&) const = default;
};
std::map<std::string, Held> heldBy(const zib::ResourceManager& store);
// For readable test failures.
void PrintTo(const Held& held, std::ostream* out);

// Steps frames until done holds, sleeping a little between frames so that
// the texture and skeleton workers get real time; false after maxFrames.
bool runUntil(eng_testing::HeadlessApp& app, const std::function<bool()>& done,
              int maxFrames = 20000);

}  // namespace loadfix
