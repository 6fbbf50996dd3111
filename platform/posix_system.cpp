// The operating system's part of the platform core on Linux: POSIX files (its
// error lines are in standard_error.cpp, which the page shares).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/seam/operating_system.h"

namespace platform {

PictureFile::~PictureFile() {
    if (handle >= 0) ::close(static_cast<int>(handle));
}

// O_NONBLOCK keeps a named pipe from hanging the game here.
PictureFile::Opened PictureFile::open(std::string_view fileName) {
    const std::string name(fileName);
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    handle = fd;
    const auto failed = [](int error) {
        return error == ENOENT ? Opened{Outcome::missing, {}}
                               : Opened{Outcome::unreadable, std::strerror(error)};
    };
    if (fd < 0) return failed(errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0) return failed(errno);
    if (S_ISDIR(info.st_mode)) return failed(EISDIR);
    if (!S_ISREG(info.st_mode)) return {Outcome::unreadable, "Not a regular file"};
    return {};
}

std::size_t PictureFile::readFully(std::uint8_t* into, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(static_cast<int>(handle), into + done, count - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::string pictureFolder() {
    // getcwd rather than the standard file-system library, for two lines of
    // text.
    std::vector<char> buffer(256);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1u << 20)) return "the current directory";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

}  // namespace platform
