// sheetpack OUT.plist picture.png... | --dir FOLDER
// Writes OUT.plist and OUT.png (the sheet) next to it. Frames are named by
// the pictures' file names; with --dir every .png of the folder is packed,
// in name order, so a run repeats byte for byte.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/format/plist.h"
#include "engine/format/png.h"
#include "engine/format/sheet_pack.h"
#include "engine/platform/files.h"

namespace fs = std::filesystem;

namespace {
int usage() {
    std::fprintf(stderr,
                 "usage: sheetpack OUT.plist picture.png...\n"
                 "       sheetpack OUT.plist --dir FOLDER\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    std::string out = argv[1];
    if (out.size() < 7 || out.substr(out.size() - 6) != ".plist") {
        std::fprintf(stderr, "sheetpack: the output must end in .plist\n");
        return 2;
    }
    std::vector<std::string> files;
    if (std::string(argv[2]) == "--dir") {
        if (argc != 4) return usage();
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(argv[3], ec))
            if (e.is_regular_file() && e.path().extension() == ".png")
                files.push_back(e.path().string());
        if (ec) {
            std::fprintf(stderr, "sheetpack: cannot read %s: %s\n", argv[3], ec.message().c_str());
            return 1;
        }
        std::sort(files.begin(), files.end());
    } else {
        for (int i = 2; i < argc; ++i) files.push_back(argv[i]);
    }
    std::vector<eng::sheet::Input> inputs;
    for (const auto& f : files) {
        auto bytes = eng::Files::readFile(f);
        std::string error;
        auto pic = bytes ? eng::png::decode(*bytes, &error) : std::nullopt;
        if (!pic) {
            std::fprintf(stderr, "sheetpack: %s: %s\n", f.c_str(),
                         bytes ? error.c_str() : "cannot read");
            return 1;
        }
        inputs.push_back({fs::path(f).filename().string(), std::move(*pic)});
    }
    std::string error;
    auto packed = eng::sheet::pack(inputs, 1, 4096, &error);
    if (!packed) {
        std::fprintf(stderr, "sheetpack: %s\n", error.c_str());
        return 1;
    }
    std::string pngPath = out.substr(0, out.size() - 6) + ".png";
    auto png = eng::png::encode(packed->sheet);
    std::string doc =
        eng::plist::write(eng::Value(eng::sheet::describe(*packed, fs::path(pngPath).filename())));
    if (!png || !eng::Files::writeFileAtomic(pngPath, *png) ||
        !eng::Files::writeFileAtomic(out, doc)) {
        std::fprintf(stderr, "sheetpack: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("sheetpack: %zu frames into %s (%d x %d)\n", inputs.size(), pngPath.c_str(),
                packed->sheet.width, packed->sheet.height);
    return 0;
}
