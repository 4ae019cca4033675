// zpak: packs a folder into a ".zib" package and shows what a package holds.
//
//   zpak pack [--chunk N] [--level L] [--deflater libdeflate|zlib] [--compress-tables]
//             OUT.zib DIR
//   zpak list PKG        one line per file: name, size, stored size, flags
//   zpak cat PKG NAME    the file's bytes on standard output
//
// list and cat read through the game's own package reader, so they show what
// the game will see.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "data/zp_package.h"
#include "package_writer.h"

namespace {

const char* kUsage =
    "usage: zpak pack [--chunk N] [--level L] [--deflater libdeflate|zlib] [--compress-tables]\n"
    "                 OUT.zib DIR\n"
    "       zpak list PKG\n"
    "       zpak cat PKG NAME\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

bool parseNumber(std::string_view text, uint32_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

int pack(const std::vector<std::string_view>& args) {
    zpak::WriterOptions options;
    std::vector<std::string_view> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i];
        if (a == "--compress-tables") {
            options.compressTables = true;
        } else if (a == "--deflater") {
            if (i + 1 >= args.size()) return usage();
            const std::string_view which = args[++i];
            if (which == "libdeflate")
                options.deflater = zpak::Deflater::Libdeflate;
            else if (which == "zlib")
                options.deflater = zpak::Deflater::Zlib;
            else
                return usage();
        } else if (a == "--chunk" || a == "--level") {
            uint32_t n = 0;
            if (i + 1 >= args.size() || !parseNumber(args[i + 1], n)) return usage();
            ++i;
            if (a == "--chunk") {
                if (n < zp::kMinChunkSize) {
                    std::fprintf(stderr, "zpak: chunk size must be at least %u\n",
                                 zp::kMinChunkSize);
                    return 2;
                }
                options.chunkSize = n;
            } else {
                if (n > 9) return usage();
                options.level = static_cast<int>(n);
            }
        } else if (a.size() > 1 && a[0] == '-') {
            return usage();
        } else {
            rest.push_back(a);
        }
    }
    if (rest.size() != 2) return usage();
    const std::string out(rest[0]), dir(rest[1]);
    zpak::PackageWriter writer(options);
    if (!writer.addDirectory(dir)) {
        std::fprintf(stderr, "zpak: %s\n", writer.error().c_str());
        return 1;
    }
    if (!writer.writeTo(out)) {
        std::fprintf(stderr, "zpak: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

zp::IPackage* openPackage(std::string_view path) {
    zp::IPackage* package = zp::open(path, zp::kOpenReadOnly);
    if (!package)
        std::fprintf(stderr, "zpak: %.*s: not a readable package\n", int(path.size()), path.data());
    return package;
}

int list(std::string_view path) {
    zp::IPackage* package = openPackage(path);
    if (!package) return 1;
    char name[zp::kMaxNameLength + 1];
    for (uint32_t i = 0; i < package->getFileCount(); ++i) {
        uint32_t size = 0, stored = 0, flags = 0;
        if (!package->getFileInfo(i, name, sizeof name, &size, &stored, &flags)) break;
        std::string words = (flags & zp::kFileCompressed) ? "compressed" : "plain";
        if (flags & zp::kFileDeleted) words += ",deleted";
        std::printf("%s\t%u\t%u\t%s\n", name, size, stored, words.c_str());
    }
    zp::close(package);
    return 0;
}

int cat(std::string_view path, std::string_view name) {
    zp::IPackage* package = openPackage(path);
    if (!package) return 1;
    zp::IReadFile* file = package->openFile(name);
    if (!file) {
        std::fprintf(stderr, "zpak: %.*s: no such file\n", int(name.size()), name.data());
        zp::close(package);
        return 1;
    }
    std::vector<uint8_t> bytes(file->size());
    const uint32_t got = file->read(bytes.data(), file->size());
    package->closeFile(file);
    zp::close(package);
    if (got != bytes.size()) {
        std::fprintf(stderr, "zpak: %.*s: cannot be read\n", int(name.size()), name.data());
        return 1;
    }
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    const std::string_view command = args[0];
    args.erase(args.begin());
    if (command == "pack") return pack(args);
    if (command == "list" && args.size() == 1) return list(args[0]);
    if (command == "cat" && args.size() == 2) return cat(args[0], args[1]);
    return usage();
}
