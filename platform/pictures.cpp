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

// Owns the open file, so that every way out of the load closes it.
struct OpenFile {
    int fd = -1;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

void loadPictureFile(std::string_view fileName, int byteOffset) {
    countCall();
    if (byteOffset < 0 || byteOffset >= pictureBufferBytes) fatalError("Illegal function call");

    // Only a regular file is a picture; a directory or a device is as good as
    // missing. O_NONBLOCK keeps a named pipe from hanging the game here.
    OpenFile file;
    const std::string name(fileName);
    file.fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info {};
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode))
        fatalError("File not found");

    std::uint8_t header[headerBytes];
    if (readFully(file.fd, header, headerBytes) != headerBytes) fatalError(badPicture);
    const std::size_t length = header[5] | (header[6] << 8);

    // The data may fill its slot from byteOffset on, never run into the next.
    const int slotEnd = (byteOffset / pictureSlotBytes + 1) * pictureSlotBytes;
    if (length > static_cast<std::size_t>(slotEnd - byteOffset)) fatalError(badPicture);

    // Read it all before touching the buffer: a short file leaves the slot as it was.
    std::vector<std::uint8_t> data(length);
    if (readFully(file.fd, data.data(), length) != length) fatalError(badPicture);
    std::copy(data.begin(), data.end(), core().pictureBuffer.begin() + byteOffset);
}

std::span<const std::uint8_t> pictureAt(int byteOffset) {
    countCall();
    if (byteOffset < 0 || byteOffset >= pictureBufferBytes) fatalError("Illegal function call");
    return std::span<const std::uint8_t>(core().pictureBuffer)
        .subspan(static_cast<std::size_t>(byteOffset));
}

}  // namespace platform
