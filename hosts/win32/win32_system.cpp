// The operating system's part of the platform core on Windows: the picture
// files by wide-character paths in the program's folder, and the error lines
// on standard error when there is one and in a message box at the end.
#include "hosts/win32/win32_system.h"

#include <windows.h>

#include <vector>

#include "hosts/shared/error_sentences.h"
#include "hosts/win32/win32_file_errors.h"
#include "hosts/win32/win32_paths.h"
#include "platform/seam/operating_system.h"

namespace platform {

namespace win32 = hosts::win32;

namespace {

HANDLE handleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// The plain reasons' codes are Windows' own.
static_assert(win32::error::fileNotFound == ERROR_FILE_NOT_FOUND &&
              win32::error::pathNotFound == ERROR_PATH_NOT_FOUND &&
              win32::error::accessDenied == ERROR_ACCESS_DENIED &&
              win32::error::sharingViolation == ERROR_SHARING_VIOLATION &&
              win32::error::lockViolation == ERROR_LOCK_VIOLATION);

// Everything written for the player during the run, for the message box.
std::string& errorText() {
    static std::string text;
    return text;
}

// Windows' own words for an error the game has none of its own for.
std::string systemReason(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::u16string reason(reinterpret_cast<const char16_t*>(text), text != nullptr ? length : 0);
    if (text != nullptr) LocalFree(text);
    // Without the full stop and line end the system's messages close with.
    while (!reason.empty() && (reason.back() == u'\n' || reason.back() == u'\r' ||
                               reason.back() == u'.' || reason.back() == u' '))
        reason.pop_back();
    return reason.empty() ? "Windows error " + std::to_string(error) : win32::utf8FromUtf16(reason);
}

}  // namespace

PictureFile::~PictureFile() {
    if (handleOf(handle) != INVALID_HANDLE_VALUE) CloseHandle(handleOf(handle));
}

// A folder cannot be opened this way at all; a device or a pipe can, and is
// as unreadable as a folder.
PictureFile::Opened PictureFile::open(std::string_view fileName) {
    const std::u16string path = win32::pathInFolder(win32::programFolder(), fileName);
    const HANDLE file = CreateFileW(win32::wide(path), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    handle = reinterpret_cast<std::intptr_t>(file);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        const DWORD attributes = GetFileAttributesW(win32::wide(path));
        const bool isFolder =
            attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
        Opened failed = win32::openFailure(error, isFolder);
        if (failed.outcome == Outcome::unreadable && failed.reason.empty())
            failed.reason = systemReason(error);
        return failed;
    }
    if (GetFileType(file) != FILE_TYPE_DISK) return {Outcome::unreadable, "Not a regular file"};
    return {};
}

std::size_t PictureFile::readFully(std::uint8_t* into, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        DWORD got = 0;
        const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 20));
        if (!ReadFile(handleOf(handle), into + done, asked, &got, nullptr) || got == 0) break;
        done += got;
    }
    return done;
}

std::string pictureFolder() {
    return win32::folderForPlayer(win32::programFolder());
}

std::string_view missingPicturesAdvice() {
    return "put them beside dusk-keepers.exe, as they come in its zip";
}

void writeErrorText(std::string_view text) {
    errorText() += text;
    const HANDLE standardError = GetStdHandle(STD_ERROR_HANDLE);
    if (standardError == nullptr || standardError == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(standardError, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace platform

namespace hosts::win32 {

const std::u16string& programFolder() {
    static const std::u16string folder = [] {
        // The path may be longer than MAX_PATH: the buffer grows until it fits.
        std::vector<wchar_t> path(MAX_PATH);
        for (;;) {
            const DWORD length =
                GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
            if (length == 0) return std::u16string(u".");
            if (length < path.size())
                return folderOf(
                    std::u16string_view(reinterpret_cast<const char16_t*>(path.data()), length));
            path.resize(path.size() * 2);
        }
    }();
    return folder;
}

std::string windowsReason(unsigned long error) {
    return platform::systemReason(static_cast<DWORD>(error));
}

void showErrorText() {
    // As sentences for the player, which the box wraps itself.
    const std::string sentences = errorSentences(platform::errorText());
    if (sentences.empty()) return;
    const std::u16string text = utf16FromUtf8(sentences);
    MessageBoxW(nullptr, wide(text), L"Dusk.Keepers", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace hosts::win32
