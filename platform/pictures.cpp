// The picture buffer and the memory-image files loaded into it: a 7-byte
// header (tag, segment, offset, length) and `length` bytes of data.
#include "platform/pictures.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/internal/core.h"
#include "platform/platform.h"
#include "platform/seam/operating_system.h"

namespace platform {
namespace {

constexpr std::size_t headerBytes = 7;
constexpr const char* badPicture = "Bad picture file";

// A file's own name and the folder it is looked for in: the picture folder
// unless the name has a folder of its own.
struct LookedFor {
    std::string name;
    std::string folder;
};

LookedFor lookedFor(std::string_view fileName) {
    const std::size_t slash = fileName.rfind('/');
    if (slash == std::string_view::npos) return {std::string(fileName), pictureFolder()};
    const std::string name(fileName.substr(slash + 1));
    const std::string directory(fileName.substr(0, slash));
    if (fileName.front() == '/') return {name, directory.empty() ? "/" : directory};
    if (directory == ".") return {name, pictureFolder()};
    return {name, pictureFolder() + "/" + directory};
}

// "sword.gfx (in /home/player/games)".
std::string whereLookedFor(std::string_view fileName) {
    const LookedFor file = lookedFor(fileName);
    return file.name + " (in " + file.folder + ")";
}

// The file, its folder and, unless it is simply not there, the reason:
// "sword.gfx (in /home/player/games): Permission denied".
std::string whyNotRead(std::string_view fileName, const PictureFile::Opened& opened) {
    const std::string where = whereLookedFor(fileName);
    return opened.outcome == PictureFile::Outcome::missing ? where : where + ": " + opened.reason;
}

[[noreturn]] void failOn(std::string_view fileName, std::string_view message) {
    fatalError(message, whereLookedFor(fileName));
}

std::string namesInOne(const std::vector<std::string_view>& names) {
    std::string line;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) line += i + 1 == names.size() ? " and " : ", ";
        line += names[i];
    }
    return line;
}

}  // namespace

void loadPictureFile(std::string_view fileName, int byteOffset) {
    countCall();
    if (byteOffset < 0 || byteOffset >= pictureBufferBytes) fatalError("Illegal function call");

    PictureFile file;
    // The screen says "File not found" whatever kept the file from being
    // read; the line on standard error gives the system's reason.
    if (const PictureFile::Opened opened = file.open(fileName);
        opened.outcome != PictureFile::Outcome::open)
        fatalError("File not found", whyNotRead(fileName, opened));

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
    core().pictureSources[static_cast<std::size_t>(byteOffset / pictureSlotBytes)] =
        whereLookedFor(fileName);
}

void warnOfMissingPictureFiles(std::span<const std::string_view> fileNames) {
    std::vector<std::string_view> missing;
    // The files that are there but cannot be read, one group for each folder
    // and reason, in the order they were first met.
    struct Unreadable {
        std::string folder;
        std::string reason;
        std::vector<std::string_view> names;
    };
    std::vector<Unreadable> unreadable;
    for (std::string_view name : fileNames) {
        PictureFile file;
        const PictureFile::Opened opened = file.open(name);
        if (opened.outcome == PictureFile::Outcome::missing) {
            missing.push_back(name);
        } else if (opened.outcome == PictureFile::Outcome::unreadable) {
            const LookedFor where = lookedFor(name);
            auto group = std::find_if(unreadable.begin(), unreadable.end(), [&](const auto& g) {
                return g.folder == where.folder && g.reason == opened.reason;
            });
            if (group == unreadable.end())
                group = unreadable.insert(unreadable.end(),
                                          Unreadable{where.folder, opened.reason, {}});
            group->names.push_back(name.substr(name.size() - where.name.size()));
        }
    }
    // There, but not readable: the reason tells the player what to mend.
    for (const Unreadable& group : unreadable)
        writeErrorLine(std::string("warning: the picture file") +
                       (group.names.size() == 1 ? " " : "s ") + namesInOne(group.names) + " (in " +
                       group.folder + "): " + group.reason +
                       "; battles will stop on \"File not found\"");
    if (missing.empty()) return;
    const bool one = missing.size() == 1;
    writeErrorLine(std::string("warning: the picture file") + (one ? " " : "s ") +
                   namesInOne(missing) + (one ? " is" : " are") + " missing (in " +
                   pictureFolder() + "); battles will stop on \"File not found\" (" +
                   std::string(missingPicturesAdvice()) + ")");
}

std::span<const std::uint8_t> pictureAt(int byteOffset) {
    countCall();
    if (byteOffset < 0 || byteOffset >= pictureBufferBytes) fatalError("Illegal function call");
    return std::span<const std::uint8_t>(core().pictureBuffer)
        .subspan(static_cast<std::size_t>(byteOffset));
}

}  // namespace platform
