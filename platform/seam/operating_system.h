// The little the platform core needs from the operating system itself, beside
// its host: reading the picture files and writing the error lines.
// platform/posix_system.cpp serves Linux; the Windows program links
// hosts/win32/win32_system.cpp in its place, the web page
// hosts/web/web_system.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A picture file open for reading; closed when it goes.
class PictureFile {
public:
    PictureFile() = default;
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    enum class Outcome { open, missing, unreadable };
    struct Opened {
        Outcome outcome = Outcome::open;
        std::string reason;  // unreadable: the system's reason ("Permission denied")
    };

    // Opens `fileName` (in the picture folder unless it names a folder of its
    // own). Only a regular file is a picture: a folder or a device is there
    // but unreadable ("Is a directory", "Not a regular file"); opening never
    // hangs.
    Opened open(std::string_view fileName);
    // Reads up to `count` bytes; fewer only at the end of the file.
    std::size_t readFully(std::uint8_t* into, std::size_t count);

private:
    std::intptr_t handle = -1;
};

// The folder the picture files are looked for in, as the player would write
// it (UTF-8): the current directory on Linux, the program's folder on Windows.
std::string pictureFolder();

// What the player does about missing picture files, for the warning at
// start-up: where the game looks for them differs between the systems.
std::string_view missingPicturesAdvice();

// Text for the player's eyes on standard error; on Windows also kept for the
// message box that shows it when the run ends badly.
void writeErrorText(std::string_view text);

}  // namespace platform
