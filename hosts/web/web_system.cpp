// The operating system's part of the platform core in the web page, in place
// of platform/posix_system.cpp: the picture files are the ones the page
// carries, read straight from it when the game opens them, so the page needs
// no file system of its own. Error lines go to standard error, the browser's
// console (platform/standard_error.cpp, shared with Linux).
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/seam/operating_system.h"

// ---- The page's side, in web/page.js (the object DuskPage) ----
// clang-format off

// The size of the page's picture file `name`, or -1 when the page has none.
EM_JS(int, duskPictureSize, (const char* name), { return DuskPage.pictureSize(UTF8ToString(name)); });

// The bytes of the page's picture file `name` into `into`.
EM_JS(void, duskReadPicture, (const char* name, std::uint8_t* into), {
    HEAPU8.set(DuskPage.picture(UTF8ToString(name)), into);
});

// clang-format on

namespace platform {

namespace {

// The open picture files, and how far each has been read; a handle is an
// index here. The game has one open at a time. The bytes are fetched from the
// page at the first read: start-up opens every file only to see that it is
// there.
struct OpenPicture {
    std::string name;
    std::size_t size = 0;
    std::vector<std::uint8_t> bytes;
    bool fetched = false;
    std::size_t read = 0;
    bool used = false;
};
std::vector<OpenPicture> openPictures;

// The page's files all stand in its one folder, the root.
constexpr const char* folder = "/";

}  // namespace

PictureFile::~PictureFile() {
    if (handle < 0) return;
    OpenPicture& picture = openPictures[static_cast<std::size_t>(handle)];
    picture = OpenPicture{};
}

// A name of the root folder ("/sword.gfx", "./sword.gfx" or "sword.gfx") is
// one of the page's files, if the page has it; nothing else is there.
PictureFile::Opened PictureFile::open(std::string_view fileName) {
    std::string name(fileName);
    if (name.rfind("./", 0) == 0) name.erase(0, 2);
    if (name.rfind(folder, 0) == 0) name.erase(0, 1);
    const int size = name.find('/') == std::string::npos ? duskPictureSize(name.c_str()) : -1;
    if (size < 0) return {Outcome::missing, {}};
    std::size_t slot = 0;
    while (slot < openPictures.size() && openPictures[slot].used) ++slot;
    if (slot == openPictures.size()) openPictures.emplace_back();
    OpenPicture& picture = openPictures[slot];
    picture.used = true;
    picture.name = std::move(name);
    picture.size = static_cast<std::size_t>(size);
    handle = static_cast<std::intptr_t>(slot);
    return {};
}

std::size_t PictureFile::readFully(std::uint8_t* into, std::size_t count) {
    if (handle < 0) return 0;
    OpenPicture& picture = openPictures[static_cast<std::size_t>(handle)];
    if (!picture.fetched) {
        picture.bytes.resize(picture.size);
        if (picture.size > 0) duskReadPicture(picture.name.c_str(), picture.bytes.data());
        picture.fetched = true;
    }
    const std::size_t left = picture.bytes.size() - picture.read;
    const std::size_t done = count < left ? count : left;
    std::copy_n(picture.bytes.data() + picture.read, done, into);
    picture.read += done;
    return done;
}

std::string pictureFolder() {
    return folder;
}

}  // namespace platform
