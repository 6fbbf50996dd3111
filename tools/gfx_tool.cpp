// gfx-tool: turns the editable picture sources into the game's picture files
// and picture files back into PNGs that anyone can look at.
//
//   gfx-tool encode picture.txt out.gfx
//   gfx-tool decode in.gfx out.png
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/seam/palette.h"
#include "tools/gfx_file.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw gfx::FormatError("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // Written beside the target and renamed, so a failed build never leaves
    // half a picture file behind for the game to load.
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) throw gfx::FormatError("cannot write " + path);
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0)
        throw gfx::FormatError("cannot write " + path);
}

int usage() {
    std::cerr << "usage: gfx-tool encode picture.txt out.gfx\n"
                 "       gfx-tool decode in.gfx out.png\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return usage();
    const std::string command = argv[1];
    const std::string in = argv[2];
    const std::string out = argv[3];
    try {
        if (command == "encode") {
            writeFile(out, gfx::encodeMemoryImage(gfx::parsePictureText(readFile(in))));
        } else if (command == "decode") {
            const std::string bytes = readFile(in);
            const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
            gfx::writePng(gfx::decodeMemoryImage({data, bytes.size()}), platform::defaultPalette(),
                          out);
        } else {
            return usage();
        }
    } catch (const gfx::FormatError& error) {
        std::cerr << "gfx-tool: " << in << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
