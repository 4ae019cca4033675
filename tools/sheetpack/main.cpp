// sheetpack OUT.plist picture.png... | --dir FOLDER
// Writes OUT.plist and OUT.png (the sheet) next to it. Frames are named by
// the pictures' file names; with --dir every .png of the folder is packed,
// in name order, so a run repeats byte for byte (the sheet's own picture,
// when it lies in that folder, is left out).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/format/plist.h"
#include "engine/format/png.h"
#include "engine/format/sheet_pack.h"
#include "engine/platform/files.h"

namespace fs = std::filesystem;

namespace {

const char* kPurpose =
    "sheetpack: packs PNG pictures into one sheet picture and its frame-sheet property list\n";
const char* kUsage =
    "usage: sheetpack OUT.plist PICTURE.png...\n"
    "       sheetpack OUT.plist --dir FOLDER\n"
    "  OUT.plist     the frame sheet to write; the sheet picture is OUT.png beside it\n"
    "  --dir FOLDER  every .png of the folder, in name order (OUT.png itself left out)\n"
    "  --help        this text\n"
    "Frames are named by the pictures' file names.\n";

int usageError(const std::string& why) {
    std::fprintf(stderr, "sheetpack: %s\n%s", why.c_str(), kUsage);
    return 2;
}

// Whether two paths name the same file (also when one does not exist yet).
bool samePath(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
            std::fputs(kPurpose, stdout);
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (argv[i][0] == '-' && std::string_view(argv[i]) != "--dir")
            return usageError(std::string("unknown option ") + argv[i]);
    }
    if (argc < 3)
        return usageError(argc < 2 ? "give OUT.plist and the pictures" : "no pictures given");
    std::string out = argv[1];
    if (out.size() < 7 || out.substr(out.size() - 6) != ".plist")
        return usageError("the output must end in .plist, got '" + out + "'");
    const std::string pngPath = out.substr(0, out.size() - 6) + ".png";
    std::vector<std::string> files;
    if (std::string(argv[2]) == "--dir") {
        if (argc != 4) return usageError("--dir takes one folder and nothing else");
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(argv[3], ec)) {
            // A sheet packed into the folder it reads must not take its own
            // picture from the last run.
            if (e.is_regular_file() && e.path().extension() == ".png" &&
                !samePath(e.path(), pngPath))
                files.push_back(e.path().string());
        }
        if (ec) {
            std::fprintf(stderr, "sheetpack: cannot read %s: %s\n", argv[3], ec.message().c_str());
            return 1;
        }
        std::sort(files.begin(), files.end());
        if (files.empty()) {
            std::fprintf(stderr, "sheetpack: %s holds no pictures to pack\n", argv[3]);
            return 1;
        }
    } else {
        for (int i = 2; i < argc; ++i) {
            if (std::string_view(argv[i]) == "--dir")
                return usageError("--dir comes right after OUT.plist");
            files.push_back(argv[i]);
        }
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
    auto png = eng::png::encode(packed->sheet);
    std::string doc =
        eng::plist::write(eng::Value(eng::sheet::describe(*packed, fs::path(pngPath).filename())));
    if (!png || !eng::Files::writeFileAtomic(pngPath, *png) ||
        !eng::Files::writeFileAtomic(out, doc)) {
        std::fprintf(stderr, "sheetpack: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("sheetpack: %s and %s (%d x %d), %zu frame%s\n", out.c_str(), pngPath.c_str(),
                packed->sheet.width, packed->sheet.height, inputs.size(),
                inputs.size() == 1 ? "" : "s");
    return 0;
}
