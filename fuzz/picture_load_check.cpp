#include "fuzz/picture_load_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "hosts/virtual/virtual_host.h"
#include "platform/internal/core.h"
#include "platform/platform.h"

namespace fuzz {

namespace {

using platform::pictureBufferBytes;
using platform::pictureSlotBytes;
using Buffer = std::array<std::uint8_t, pictureBufferBytes>;

// One scratch file for the whole run, rewritten for every input and removed
// when the process ends.
class ScratchFile {
public:
    ScratchFile() {
        const char* dir = std::getenv("TMPDIR");
        path_ = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/picture-XXXXXX";
        fd_ = ::mkstemp(path_.data());
        if (fd_ < 0) std::abort();
    }
    ~ScratchFile() {
        ::close(fd_);
        ::unlink(path_.c_str());
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& holding(std::span<const std::uint8_t> bytes) {
        if (::ftruncate(fd_, 0) != 0) std::abort();
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t wrote =
                ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
            if (wrote <= 0) std::abort();
            done += static_cast<std::size_t>(wrote);
        }
        return path_;
    }

private:
    std::string path_;
    int fd_ = -1;
};

// Bytes that no load would write by chance in the same places, one pattern
// per slot: a change anywhere shows.
const Buffer& patternFor(int offset) {
    static const std::array<Buffer, 3> patterns = [] {
        std::array<Buffer, 3> made{};
        for (unsigned slot = 0; slot < made.size(); ++slot) {
            std::uint32_t x = 0x9E3779B9u ^ slot;
            for (std::uint8_t& byte : made[slot]) {
                x = x * 1664525u + 1013904223u;
                byte = static_cast<std::uint8_t>(x >> 24);
            }
        }
        return made;
    }();
    return patterns[static_cast<std::size_t>(offset / pictureSlotBytes)];
}

std::string where(int offset) {
    return " (load at offset " + std::to_string(offset) + ")";
}

std::string checkOneLoad(const std::string& path, std::span<const std::uint8_t> file, int offset) {
    platform::Core& core = platform::core();
    core.fatalMessage.clear();
    Buffer& buffer = core.pictureBuffer;
    const Buffer& before = patternFor(offset);
    buffer = before;

    // The loader's contract, worked out from the file alone: a 7-byte header
    // whose last two bytes give the data's length, little-endian; the data
    // must be all there and fit between the offset and the end of its slot.
    const std::size_t length = file.size() >= 7 ? (file[5] | (file[6] << 8)) : 0;
    const int slotEnd = (offset / pictureSlotBytes + 1) * pictureSlotBytes;
    const bool loads = file.size() >= 7 && file.size() - 7 >= length &&
                       length <= static_cast<std::size_t>(slotEnd - offset);

    bool ended = false;
    int exitCode = 0;
    try {
        platform::loadPictureFile(path, offset);
    } catch (const platform::ProgramEnd& end) {
        ended = true;
        exitCode = end.exitCode;
    }

    if (ended) {
        if (exitCode != 1)
            return "the load ended the program with code " + std::to_string(exitCode) +
                   where(offset);
        if (core.fatalMessage.empty())
            return "the load ended the program without a fatal message" + where(offset);
        if (loads)
            return "a picture file that fits was refused: " + core.fatalMessage + where(offset);
        if (buffer != before) return "a refused load changed the picture buffer" + where(offset);
        return "";
    }
    if (!loads) return "a picture file that does not fit was loaded" + where(offset);

    const auto start = static_cast<std::size_t>(offset);
    const bool intact =
        std::equal(buffer.begin(), buffer.begin() + offset, before.begin()) &&
        std::equal(file.begin() + 7, file.begin() + 7 + length, buffer.begin() + offset) &&
        std::equal(buffer.begin() + offset + length, buffer.end(),
                   before.begin() + offset + length);
    if (intact) return "";
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const bool inData = i >= start && i - start < length;
        if (buffer[i] != (inData ? file[7 + i - start] : before[i]))
            return std::string(inData ? "the data byte " : "the byte outside the data ") +
                   "at buffer offset " + std::to_string(i) + " is wrong" + where(offset);
    }
    return "";
}

// Most made-up files are refused, and every refusal writes its line on
// standard error: sent away for the check, so that the fuzzer's log holds
// its progress and its findings alone.
class QuietErrorLines {
public:
    QuietErrorLines() { platform::sendErrorLinesTo(nowhere()); }
    ~QuietErrorLines() { platform::sendErrorLinesTo(nullptr); }
    QuietErrorLines(const QuietErrorLines&) = delete;
    QuietErrorLines& operator=(const QuietErrorLines&) = delete;

private:
    static std::FILE* nowhere() {
        static std::FILE* const devNull = std::fopen("/dev/null", "w");
        if (devNull == nullptr) std::abort();
        return devNull;
    }
};

}  // namespace

std::string checkPictureLoad(std::span<const std::uint8_t> file) {
    static ScratchFile scratch;
    const std::string& path = scratch.holding(file);
    const QuietErrorLines quiet;
    // A refused file ends the program through the fatal-error screen, which
    // the player leaves with a key. Nothing here looks at its pixels, so no
    // picture is ever turned into them.
    const std::shared_ptr<test::VirtualHost> host = test::freshCore();
    host->onWait = test::answerEveryKeyWait(*host);
    for (int slot = 0; slot < 3; ++slot) {
        std::string fault = checkOneLoad(path, file, slot * pictureSlotBytes);
        if (!fault.empty()) return fault;
    }
    // The header's ignored address words pick a slot and a place inside it.
    if (file.size() >= 5) {
        const int slot = file[0] % 3;
        const int within = (file[3] | (file[4] << 8)) % pictureSlotBytes;
        return checkOneLoad(path, file, slot * pictureSlotBytes + within);
    }
    return "";
}

}  // namespace fuzz
