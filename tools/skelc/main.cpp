// skelc IN.json OUT.skel: reads a skeleton JSON (at scale 1, without an
// atlas: attachments keep their region paths) and writes our binary form.
// Exits 1 with the reader's diagnostic when the JSON is bad, 2 on bad usage.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "skeleton/binary_reader.h"
#include "skeleton/json_reader.h"

namespace {

// Reads the whole JSON text, parses it into skeleton data, serialises that into memory, then
// writes a temporary file and renames it over the target. The target path is not touched before
// the rename, so a failed read or parse leaves an older file there as it was.
const char* kPurpose = "skelc: converts a skeleton's JSON into the game's binary .skel form\n";
const char* kUsage =
    "usage: skelc IN.json OUT.skel\n"
    "  IN.json   the skeleton as exported (read at scale 1)\n"
    "  OUT.skel  the binary form to write (replaced whole)\n"
    "  --help    this text\n";

int usageError(const char* why) {
    std::fprintf(stderr, "skelc: %s\n%s", why, kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kPurpose, stdout);
            std::fputs(kUsage, stdout);
            return 0;
        }
        // A lone "-" is not an option here; it counts as a file name.
        if (argv[i][0] == '-' && argv[i][1] != '\0')
            return usageError((std::string("unknown option ") + argv[i]).c_str());
    }
    if (argc != 3) return usageError(argc < 3 ? "give IN.json and OUT.skel" : "too many arguments");
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "skelc: cannot read %s\n", argv[1]);
        return 1;
    }
    // The extra parentheses keep this line from being parsed as a function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto data = skel::JsonReader::read(text, nullptr, 1.0f);
    if (!data) {
        std::fprintf(stderr, "skelc: %s is not a valid skeleton\n", argv[1]);
        return 1;
    }
    std::vector<uint8_t> bytes = skel::BinaryWriter::write(*data);
    // Placed beside the target so that the rename stays within one file system: for hero.skel the
    // bytes first go to hero.skel.tmp.
    std::string tmp = std::string(argv[2]) + ".tmp";
    {
        // The enclosing block closes this stream, which flushes its buffer, before the rename
        // runs.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "skelc: cannot write %s\n", tmp.c_str());
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), argv[2]) != 0) {
        std::remove(tmp.c_str());
        std::fprintf(stderr, "skelc: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("skelc: %s (%zu bytes) from %s\n", argv[2], bytes.size(), argv[1]);
    return 0;
}
