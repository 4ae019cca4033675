// skelc IN.json OUT.skel: reads a skeleton JSON (at scale 1, without an
// atlas: attachments keep their region paths) and writes our binary form.
// Exits 1 with the reader's diagnostic when the JSON is bad.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "skeleton/binary_reader.h"
#include "skeleton/json_reader.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: skelc IN.json OUT.skel\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "skelc: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto data = skel::JsonReader::read(text, nullptr, 1.0f);
    if (!data) {
        std::fprintf(stderr, "skelc: %s is not a valid skeleton\n", argv[1]);
        return 1;
    }
    std::vector<uint8_t> bytes = skel::BinaryWriter::write(*data);
    std::string tmp = std::string(argv[2]) + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "skelc: cannot write %s\n", tmp.c_str());
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "skelc: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
