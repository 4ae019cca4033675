// zpak: packs a folder into a ".zib" package and shows what a package holds.
//
//   zpak pack [--chunk N] [--level L] [--deflater libdeflate|zlib] [--compress-tables]
//             OUT.zib DIR
//   zpak list PKG        a header line, then one line per file: name, size,
//                        stored size, flags
//   zpak cat PKG NAME    the file's bytes on standard output
//
// list and cat read through the game's own package reader, so they show what
// the game will see.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log.h"
#include "package/zp_package.h"
#include "package_writer.h"

namespace {

// Picks a command from the first argument and hands the rest to pack, list or cat. pack gathers
// options and two paths, then lets the package writer collect a folder and write it out. list and
// cat both go through openPackage, which briefly takes over the global log sink to learn why a
// package cannot be read, and both must close the package they get. Bad usage exits with 2 and
// prints the usage text, while a failed operation exits with 1 and one line on stderr.
const char* kPurpose =
    "zpak: packs a folder into a \".zib\" package and shows what a package holds\n";
// The smallest chunk size is written out in this text, while pack checks against
// zp::kMinChunkSize, so a change to that constant means changing the text too.
const char* kUsage =
    "usage: zpak pack [--chunk N] [--level L] [--deflater libdeflate|zlib] [--compress-tables]\n"
    "                 OUT.zib DIR\n"
    "       zpak list PKG\n"
    "       zpak cat PKG NAME\n"
    "  pack               packs every file under DIR (names relative to it, hidden\n"
    "                     files left out) into OUT.zib\n"
    "  --chunk N          bytes per compressed chunk (at least 4096; default 65536)\n"
    "  --level L          compression level 0-9 (default 9)\n"
    "  --deflater D       libdeflate (default) or zlib makes the streams; the\n"
    "                     packages read the same either way\n"
    "  --compress-tables  compress the entry and name tables too\n"
    "  list               one line per file: name, size, stored size, flags\n"
    "  cat                the file's bytes on standard output\n"
    "  --help             this text\n";

int usageError(const std::string& why) {
    std::fprintf(stderr, "zpak: %s\n%s", why.c_str(), kUsage);
    return 2;
}

// The whole text must be an unsigned 32-bit number. "64k" fails because from_chars stops at the k,
// "-1" because an unsigned type takes no minus, and 4294967296 because it is out of range.
bool parseNumber(std::string_view text, uint32_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

int pack(const std::vector<std::string_view>& args) {
    zpak::WriterOptions options;
    std::vector<std::string_view> rest;
    // Options and paths may be mixed in any order: options are used up here and the rest is kept
    // in order. For "OUT.zib --level 6 DIR" rest ends as OUT.zib and DIR.
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i];
        if (a == "--compress-tables") {
            options.compressTables = true;
        } else if (a == "--deflater") {
            if (i + 1 >= args.size()) return usageError("--deflater wants libdeflate or zlib");
            const std::string_view which = args[++i];
            if (which == "libdeflate")
                options.deflater = zpak::Deflater::Libdeflate;
            else if (which == "zlib")
                options.deflater = zpak::Deflater::Zlib;
            else
                return usageError("--deflater wants libdeflate or zlib");
        } else if (a == "--chunk" || a == "--level") {
            uint32_t n = 0;
            // The bounds test comes first, so args[i + 1] is not read past the end when the option
            // is the last word.
            if (i + 1 >= args.size() || !parseNumber(args[i + 1], n))
                return usageError(std::string(a) + " wants a number");
            ++i;
            if (a == "--chunk") {
                if (n < zp::kMinChunkSize)
                    return usageError("--chunk must be at least " +
                                      std::to_string(zp::kMinChunkSize));
                options.chunkSize = n;
            } else {
                if (n > 9) return usageError("--level wants 0 to 9");
                options.level = static_cast<int>(n);
            }
        } else if (a.size() > 1 && a[0] == '-') {
            return usageError("unknown option " + std::string(a));
        } else {
            rest.push_back(a);
        }
    }
    if (rest.size() != 2) return usageError("pack wants OUT.zib and DIR");
    const std::string out(rest[0]), dir(rest[1]);
    zpak::PackageWriter writer(options);
    // The folder is gathered before anything is written, so a folder that cannot be added ends the
    // command before writeTo is given the output path.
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

// The package, or null after one line saying why it cannot be read.
zp::IPackage* openPackage(std::string_view path) {
    const std::string name(path);
    std::error_code ec;
    // The error_code form does not throw, so a path that cannot be examined gets the same message
    // as a missing one. A folder is refused here too.
    if (!std::filesystem::is_regular_file(name, ec)) {
        std::fprintf(stderr, "zpak: %s: no such file\n", name.c_str());
        return nullptr;
    }
    // The reader says why in its log; that reason goes on our one line.
    std::string reason;
    // Keeps only the first message of level Warn or above, so later messages do not replace the
    // first cause.
    eng::setLogSink([&reason](eng::LogLevel level, std::string_view, std::string_view text) {
        if (level >= eng::LogLevel::Warn && reason.empty()) reason = text;
    });
    zp::IPackage* package = zp::open(name, zp::kOpenReadOnly);
    // The sink refers to the local variable reason, so it must be taken out before this function
    // returns, whether or not the open worked.
    eng::setLogSink({});
    if (!package) {
        // A reason that already contains the path is left off, as the line names the path itself.
        // For a.zib and the reason "bad header" the line ends in "not a readable package (bad
        // header)".
        const std::string why =
            reason.find(name) == std::string::npos && !reason.empty() ? " (" + reason + ")" : "";
        std::fprintf(stderr, "zpak: %s: not a readable package%s\n", name.c_str(), why.c_str());
    }
    return package;
}

int list(std::string_view path) {
    zp::IPackage* package = openPackage(path);
    if (!package) return 1;
    // One more than the longest name, for the closing zero that printf's %s needs.
    char name[zp::kMaxNameLength + 1];
    std::printf("name\tsize\tstored\tflags\n");
    for (uint32_t i = 0; i < package->getFileCount(); ++i) {
        uint32_t size = 0, stored = 0, flags = 0;
        if (!package->getFileInfo(i, name, sizeof name, &size, &stored, &flags)) break;
        // The first word is one of two, and a deleted entry adds a second after a comma, without a
        // space: "compressed,deleted". The columns are split by tabs, so flags stays one column.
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
    // The file is held in memory whole and its length checked before output starts, so a short
    // read puts nothing on standard output.
    std::vector<uint8_t> bytes(file->size());
    const uint32_t got = file->read(bytes.data(), file->size());
    package->closeFile(file);
    // The file is closed before its package, and both before the length check, so the failing
    // return below has nothing left to release.
    zp::close(package);
    if (got != bytes.size()) {
        std::fprintf(stderr, "zpak: %.*s: cannot be read\n", int(name.size()), name.data());
        return 1;
    }
    // A short write, such as to a full disk, can give status 1. An empty file compares 0 with 0
    // and succeeds.
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    // Help is looked for in every argument before the command is examined, so "zpak cat --help"
    // prints the text instead of complaining about the argument count.
    for (std::string_view a : args) {
        if (a == "--help" || a == "-h") {
            std::fputs(kPurpose, stdout);
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    if (args.empty()) return usageError("give a command: pack, list or cat");
    const std::string_view command = args[0];
    // command stays valid after the erase, because it views the characters of argv and not the
    // vector's element.
    args.erase(args.begin());
    if (command == "pack") return pack(args);
    if (command == "list") {
        if (args.size() != 1) return usageError("list wants one package");
        return list(args[0]);
    }
    if (command == "cat") {
        if (args.size() != 2) return usageError("cat wants a package and a file name");
        return cat(args[0], args[1]);
    }
    return usageError("unknown command " + std::string(command));
}
