// The picture buffer and the memory-image files loaded into it: a 7-byte
// header (tag, segment, offset, length) and `length` bytes of data.
#include "platform/pictures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/core.h"
#include "platform/platform.h"

namespace platform {
namespace {

constexpr std::size_t headerBytes = 7;
constexpr const char* badPicture = "Bad picture file";

// Reads up to `count` bytes; fewer only at the end of the file.
std::size_t readFully(int fd, std::uint8_t* into, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(fd, into + done, count - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::string currentDirectory() {
    // getcwd rather than the standard file-system library, which would bring
    // its whole weight into the web page for two lines of text.
    std::vector<char> buffer(256);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1u << 20)) return "the current directory";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

// "sword.gfx (in /home/player/games)": the file's name and the directory it
// is looked for in, the current one unless the name has a directory of its own.
std::string whereLookedFor(std::string_view fileName) {
    const std::size_t slash = fileName.rfind('/');
    if (slash == std::string_view::npos)
        return std::string(fileName) + " (in " + currentDirectory() + ")";
    const std::string_view base = fileName.substr(slash + 1);
    const std::string directory(fileName.substr(0, slash));
    std::string folder;
    if (fileName.front() == '/')
        folder = directory.empty() ? "/" : directory;
    else if (directory == ".")
        folder = currentDirectory();
    else
        folder = currentDirectory() + "/" + directory;
    return std::string(base) + " (in " + folder + ")";
}

[[noreturn]] void failOn(std::string_view fileName, std::string_view message) {
    fatalError(message, whereLookedFor(fileName));
}

// Owns the open file, so that every way out of the load closes it.
struct OpenFile {
    int fd = -1;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

// Opens a picture file for reading: false when there is none. Only a regular
// file is a picture; a directory or a device is as good as missing. O_NONBLOCK
// keeps a named pipe from hanging the game here.
bool openPictureFile(std::string_view fileName, OpenFile& file) {
    const std::string name(fileName);
    file.fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info {};
    return file.fd >= 0 && ::fstat(file.fd, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

void loadPictureFile(std::string_view fileName, int byteOffset) {
    countCall();
    if (byteOffset < 0 || byteOffset >= pictureBufferBytes) fatalError("Illegal function call");

    OpenFile file;
    if (!openPictureFile(fileName, file)) failOn(fileName, "File not found");

    std::uint8_t header[headerBytes];
    if (readFully(file.fd, header, headerBytes) != headerBytes) failOn(fileName, badPicture);
    const std::size_t length = header[5] | (header[6] << 8);

    // The data may fill its slot from byteOffset on, never run into the next.
    const int slotEnd = (byteOffset / pictureSlotBytes + 1) * pictureSlotBytes;
    if (length > static_cast<std::size_t>(slotEnd - byteOffset)) failOn(fileName, badPicture);

    // Read it all before touching the buffer: a short file leaves the slot as it was.
    std::vector<std::uint8_t> data(length);
    if (readFully(file.fd, data.data(), length) != length) failOn(fileName, badPicture);
    std::copy(data.begin(), data.end(), core().pictureBuffer.begin() + byteOffset);
}

void warnOfMissingPictureFiles(std::span<const std::string_view> fileNames) {
    std::vector<std::string_view> missing;
    for (std::string_view name : fileNames) {
        OpenFile file;
        if (!openPictureFile(name, file)) missing.push_back(name);
    }
    if (missing.empty()) return;
    std::string names;
    for (std::size_t i = 0; i < missing.size(); ++i) {
        if (i > 0) names += i + 1 == missing.size() ? " and " : ", ";
        names += missing[i];
    }
    const bool one = missing.size() == 1;
    writeErrorLine(std::string("warning: the picture file") + (one ? " " : "s ") + names +
                   (one ? " is" : " are") + " missing (in " + currentDirectory() +
                   "); battles will stop on \"File not found\" (start the game in the folder"
                   " that holds its picture files)");
}

std::span<const std::uint8_t> pictureAt(int byteOffset) {
    countCall();
    if (byteOffset < 0 || byteOffset >= pictureBufferBytes) fatalError("Illegal function call");
    return std::span<const std::uint8_t>(core().pictureBuffer)
        .subspan(static_cast<std::size_t>(byteOffset));
}

}  // namespace platform
