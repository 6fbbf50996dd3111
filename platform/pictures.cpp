// The picture buffer and the memory-image files loaded into it: a 7-byte
// header (tag, segment, offset, length) and `length` bytes of data.
#include "platform/pictures.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core.h"
#include "platform/operating_system.h"
#include "platform/platform.h"

namespace platform {
namespace {

constexpr std::size_t headerBytes = 7;
constexpr const char* badPicture = "Bad picture file";

// "sword.gfx (in /home/player/games)": the file's name and the directory it
// is looked for in, the current one unless the name has a directory of its own.
std::string whereLookedFor(std::string_view fileName) {
    const std::size_t slash = fileName.rfind('/');
    if (slash == std::string_view::npos)
        return std::string(fileName) + " (in " + pictureFolder() + ")";
    const std::string_view base = fileName.substr(slash + 1);
    const std::string directory(fileName.substr(0, slash));
    std::string folder;
    if (fileName.front() == '/')
        folder = directory.empty() ? "/" : directory;
    else if (directory == ".")
        folder = pictureFolder();
    else
        folder = pictureFolder() + "/" + directory;
    return std::string(base) + " (in " + folder + ")";
}

[[noreturn]] void failOn(std::string_view fileName, std::string_view message) {
    fatalError(message, whereLookedFor(fileName));
}

}  // namespace

void loadPictureFile(std::string_view fileName, int byteOffset) {
    countCall();
    if (byteOffset < 0 || byteOffset >= pictureBufferBytes) fatalError("Illegal function call");

    PictureFile file;
    if (!file.open(fileName)) failOn(fileName, "File not found");

    std::uint8_t header[headerBytes];
    if (file.readFully(header, headerBytes) != headerBytes) failOn(fileName, badPicture);
    const std::size_t length = header[5] | (header[6] << 8);

    // The data may fill its slot from byteOffset on, never run into the next.
    const int slotEnd = (byteOffset / pictureSlotBytes + 1) * pictureSlotBytes;
    if (length > static_cast<std::size_t>(slotEnd - byteOffset)) failOn(fileName, badPicture);

    // Read it all before touching the buffer: a short file leaves the slot as it was.
    std::vector<std::uint8_t> data(length);
    if (file.readFully(data.data(), length) != length) failOn(fileName, badPicture);
    std::copy(data.begin(), data.end(), core().pictureBuffer.begin() + byteOffset);
}

void warnOfMissingPictureFiles(std::span<const std::string_view> fileNames) {
    std::vector<std::string_view> missing;
    for (std::string_view name : fileNames) {
        PictureFile file;
        if (!file.open(name)) missing.push_back(name);
    }
    if (missing.empty()) return;
    std::string names;
    for (std::size_t i = 0; i < missing.size(); ++i) {
        if (i > 0) names += i + 1 == missing.size() ? " and " : ", ";
        names += missing[i];
    }
    const bool one = missing.size() == 1;
    writeErrorLine(std::string("warning: the picture file") + (one ? " " : "s ") + names +
                   (one ? " is" : " are") + " missing (in " + pictureFolder() +
                   "); battles will stop on \"File not found\" (" +
                   std::string(missingPicturesAdvice()) + ")");
}

std::span<const std::uint8_t> pictureAt(int byteOffset) {
    countCall();
    if (byteOffset < 0 || byteOffset >= pictureBufferBytes) fatalError("Illegal function call");
    return std::span<const std::uint8_t>(core().pictureBuffer)
        .subspan(static_cast<std::size_t>(byteOffset));
}

}  // namespace platform
