// The picture buffer and the memory-image files loaded into it: a 7-byte
// header (tag, segment, offset, length) and `length` bytes of data.
#include "platform/pictures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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

// A file's own name and the folder it is looked for in: the current one
// unless the name has a folder of its own.
struct LookedFor {
    std::string name;
    std::string folder;
};

LookedFor lookedFor(std::string_view fileName) {
    const std::size_t slash = fileName.rfind('/');
    if (slash == std::string_view::npos) return {std::string(fileName), currentDirectory()};
    const std::string name(fileName.substr(slash + 1));
    const std::string directory(fileName.substr(0, slash));
    if (fileName.front() == '/') return {name, directory.empty() ? "/" : directory};
    if (directory == ".") return {name, currentDirectory()};
    return {name, currentDirectory() + "/" + directory};
}

// "sword.gfx (in /home/player/games)".
std::string whereLookedFor(std::string_view fileName) {
    const LookedFor file = lookedFor(fileName);
    return file.name + " (in " + file.folder + ")";
}

// openPictureFile's answer for a file that opens but is neither a regular
// file nor a directory (a device, a named pipe).
constexpr int notARegularFile = -1;

// The system's reason why a picture file cannot be read ("Permission
// denied", "Is a directory").
std::string reasonOf(int error) {
    return error == notARegularFile ? "Not a regular file" : std::strerror(error);
}

// The file, its folder and, unless it is simply not there, the reason:
// "sword.gfx (in /home/player/games): Permission denied".
std::string whyNotRead(std::string_view fileName, int error) {
    const std::string where = whereLookedFor(fileName);
    return error == ENOENT ? where : where + ": " + reasonOf(error);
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

// Opens a picture file for reading: 0 when it is open, else why not, as the
// system's error number. Only a regular file is a picture; a directory or a
// device is as good as missing, with a reason of its own. O_NONBLOCK keeps a
// named pipe from hanging the game here.
int openPictureFile(std::string_view fileName, OpenFile& file) {
    const std::string name(fileName);
    file.fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file.fd < 0) return errno;
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) return errno;
    if (S_ISDIR(info.st_mode)) return EISDIR;
    return S_ISREG(info.st_mode) ? 0 : notARegularFile;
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

    OpenFile file;
    // The screen says "File not found" whatever kept the file from being
    // read; the line on standard error gives the system's reason.
    if (const int error = openPictureFile(fileName, file); error != 0)
        fatalError("File not found", whyNotRead(fileName, error));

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
    core().pictureSources[static_cast<std::size_t>(byteOffset / pictureSlotBytes)] =
        whereLookedFor(fileName);
}

void warnOfMissingPictureFiles(std::span<const std::string_view> fileNames) {
    std::vector<std::string_view> missing;
    // The files that are there but cannot be read, one group for each folder
    // and reason, in the order they were first met.
    struct Unreadable {
        std::string folder;
        int error;
        std::vector<std::string_view> names;
    };
    std::vector<Unreadable> unreadable;
    for (std::string_view name : fileNames) {
        OpenFile file;
        const int error = openPictureFile(name, file);
        if (error == ENOENT) {
            missing.push_back(name);
        } else if (error != 0) {
            const LookedFor where = lookedFor(name);
            auto group = std::find_if(unreadable.begin(), unreadable.end(), [&](const auto& g) {
                return g.folder == where.folder && reasonOf(g.error) == reasonOf(error);
            });
            if (group == unreadable.end())
                group = unreadable.insert(unreadable.end(), Unreadable{where.folder, error, {}});
            group->names.push_back(name.substr(name.size() - where.name.size()));
        }
    }
    // There, but not readable: the reason tells the player what to mend.
    for (const Unreadable& group : unreadable)
        writeErrorLine(std::string("warning: the picture file") +
                       (group.names.size() == 1 ? " " : "s ") + namesInOne(group.names) + " (in " +
                       group.folder + "): " + reasonOf(group.error) +
                       "; battles will stop on \"File not found\"");
    if (missing.empty()) return;
    const bool one = missing.size() == 1;
    writeErrorLine(std::string("warning: the picture file") + (one ? " " : "s ") +
                   namesInOne(missing) + (one ? " is" : " are") + " missing (in " +
                   currentDirectory() +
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
