/*
 * Finds, reads and replaces the settings file, leaving the meaning of its text to the shared
 * settings code. Loading always yields usable settings, since every failure ends in the defaults.
 * Saving builds a complete new file first and moves it over the old one last, so a failure before
 * the move leaves the earlier settings as they were.
 */
#include "hosts/win32/win32_settings_file.h"

#include <windows.h>
// After windows.h, which it needs: the known folders' call.
#include <shlobj.h>

#include <optional>
#include <string_view>

#include "hosts/win32/win32_paths.h"
#include "hosts/win32/win32_system.h"
#include "platform/seam/host.h"

namespace hosts::win32 {
namespace {

// The roaming application data's folder, named here rather than taken from
// the system's library of every identifier, which alone would add a quarter
// to the program.
constexpr KNOWNFOLDERID roamingAppData = {
    0x3EB685DB, 0x65F9, 0x4CF6, {0xA0, 0x3A, 0xE3, 0xEF, 0x65, 0x72, 0x9F, 0x3D}};

constexpr std::u16string_view folderName = u"Dusk.Keepers";
constexpr std::u16string_view fileName = u"settings";

void ignoring(const std::u16string& file, std::string_view why) {
    platform::writeErrorLine("ignoring the settings file " + utf8FromUtf16(file) + ": " +
                             std::string(why));
}

bool missing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// An empty file gives an empty text, not nullopt, which is kept for a file that cannot be opened
// or fails partway; what was read before such a failure is dropped.
std::optional<std::string> fileText(const std::u16string& file) {
    const HANDLE opened = CreateFileW(wide(file), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string text;
    char block[4096];
    DWORD got = 0;
    bool readWell = true;
    // A successful read of 0 bytes is the end of the file; a failed one ends the loop too, and
    // `readWell` tells them apart afterwards.
    while ((readWell = ReadFile(opened, block, sizeof block, &got, nullptr)) && got > 0)
        text.append(block, got);
    CloseHandle(opened);
    if (!readWell) return std::nullopt;
    return text;
}

}  // namespace

std::u16string settingsFile() {
    wchar_t* folder = nullptr;
    std::u16string file;
    if (SUCCEEDED(SHGetKnownFolderPath(roamingAppData, KF_FLAG_DEFAULT, nullptr, &folder))) {
        file = reinterpret_cast<const char16_t*>(folder);
        file.append(u"\\").append(folderName).append(u"\\").append(fileName);
    }
    // Needed after a failed call too; a null pointer does nothing here.
    CoTaskMemFree(folder);
    return file;
}

hosts::Settings loadSettings(const std::u16string& file) {
    if (file.empty()) return {};
    const DWORD attributes = GetFileAttributesW(wide(file));
    if (attributes == INVALID_FILE_ATTRIBUTES && missing(GetLastError())) return {};
    // When the attributes could not be had for another reason than a missing file,
    // INVALID_FILE_ATTRIBUTES has every bit set, so the folder test holds as well and the file
    // counts as unreadable.
    const std::optional<std::string> text =
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? std::nullopt : fileText(file);
    if (!text) {
        ignoring(file, "it cannot be read");
        return {};
    }
    std::string why;
    const std::optional<hosts::Settings> settings = hosts::settingsFromText(*text, &why);
    if (!settings) {
        ignoring(file, why);
        return {};
    }
    return *settings;
}

// `file` must not be empty; SpokenScreen checks that before it calls.
bool saveSettings(const std::u16string& file, const hosts::Settings& settings) {
    const std::u16string folder = folderOf(file);
    CreateDirectoryW(wide(folder), nullptr);  // there already, or made now
    // A name beside it that no other run picks at the same moment.
    const std::u16string newFile = file + u".new-" +
                                   utf16FromUtf8(std::to_string(GetCurrentProcessId())) + u"-" +
                                   utf16FromUtf8(std::to_string(GetTickCount64()));
    const std::string text = hosts::settingsText(settings);
    // CREATE_NEW fails if the name is taken, so no existing file is overwritten.
    const HANDLE created = CreateFileW(wide(newFile), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
    bool written = false;
    if (created != INVALID_HANDLE_VALUE) {
        DWORD wrote = 0;
        written =
            WriteFile(created, text.data(), static_cast<DWORD>(text.size()), &wrote, nullptr) &&
            wrote == text.size() && FlushFileBuffers(created);
        // Closed before the move: the file was opened without sharing, and Windows would refuse to
        // rename it while this handle is open.
        CloseHandle(created);
    }
    const bool replaced =
        written &&
        MoveFileExW(wide(newFile), wide(file), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (replaced) return true;
    // Only a file this call created is deleted; if the creation failed, one of that name may
    // belong to someone else.
    if (created != INVALID_HANDLE_VALUE) DeleteFileW(wide(newFile));
    platform::writeErrorLine(
        "cannot keep the settings in " + utf8FromUtf16(file) +
        (written ? ": it cannot be replaced" : ": its folder cannot be written"));
    return false;
}

}  // namespace hosts::win32
