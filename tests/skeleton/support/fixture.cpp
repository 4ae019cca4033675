/*
 * Turns the files of the skeleton fixture folder into the objects the tests work on. The atlas and
 * the JSON or binary skeleton are read whole into memory first and then handed to their parser,
 * with atlas pages served by textures created in code.
 */
#include "skeleton/support/fixture.h"

#include <fstream>
#include <iterator>

#include "engine/render/texture.h"
#include "skeleton/binary_reader.h"
#include "skeleton/json_reader.h"

namespace skel_test {

std::string fixturePath(const std::string& name) {
    return std::string(ZIB_FIXTURES_DIR) + "/skeleton/" + name;
}

std::string readText(const std::string& path) {
    // Binary mode keeps line endings as stored; readBytes goes through here too, and translation
    // would change the skeleton's bytes. A file that does not open yields an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> readBytes(const std::string& path) {
    std::string s = readText(path);
    return std::vector<uint8_t>(s.begin(), s.end());
}

skel::Atlas::PageLoader textureLoader() {
    return [](const std::string& page) -> eng::Texture* {
        // Only the companion page is 128 wide.
        return eng::Texture::create(page == "companion.png" ? 128 : 64, 64);
    };
}

std::shared_ptr<skel::Atlas> fixtureAtlas() {
    return skel::Atlas::parse(readText(fixturePath("fixture.atlas")), textureLoader());
}

std::shared_ptr<const skel::SkeletonData> fixtureJson(std::shared_ptr<const skel::Atlas> atlas,
                                                      float scale) {
    return skel::JsonReader::read(readText(fixturePath("fixture.json")), std::move(atlas), scale);
}

std::shared_ptr<const skel::SkeletonData> fixtureBinary(std::shared_ptr<const skel::Atlas> atlas,
                                                        float scale) {
    return skel::BinaryReader::read(readBytes(fixturePath("fixture.skel")), std::move(atlas),
                                    scale);
}

}  // namespace skel_test
