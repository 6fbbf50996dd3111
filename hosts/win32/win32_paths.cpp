/*
 * Converts names between UTF-8 and UTF-16 and takes paths apart and together as text alone,
 * without asking the file system whether anything exists. Broken input never fails: each bad piece
 * becomes the replacement character and the conversion goes on. The folder that folderOf() cuts
 * from a full path is what pathInFolder() joins a name to, and both treat a drive's root as the
 * one folder that keeps its backslash.
 */
#include "hosts/win32/win32_paths.h"

#include "platform/cp437.h"

namespace hosts::win32 {

using platform::Utf8Character;
using platform::utf8CharacterAt;

namespace {

constexpr char32_t replacement = 0xFFFD;

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

constexpr std::u16string_view longPathPrefix = u"\\\\?\\";
constexpr std::u16string_view longUncPrefix = u"\\\\?\\UNC\\";

}  // namespace

std::u16string utf16FromUtf8(std::string_view utf8) {
    std::u16string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const Utf8Character c = utf8CharacterAt(utf8, i);
        i += c.length;
        const char32_t code = c.valid ? c.codePoint : replacement;
        if (code >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give 0xD83D and its lower
            // ten, 0x200, give 0xDE00.
            out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

std::string utf8FromUtf16(std::u16string_view utf16) {
    std::string out;
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        char32_t code = unit;
        // A first half counts only with a second half right behind it, and then both units are
        // used up. Otherwise just this unit is replaced, and the next is read afresh.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] < 0xE000) {
            code = 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (unit >= 0xD800 && unit < 0xE000) {
            code = replacement;
        }
        appendUtf8(out, code);
    }
    return out;
}

std::u16string folderOf(std::u16string_view programPath) {
    // Ends one past the last separator: 9 for "C:\Games\a.exe", of which the first 8 characters
    // are the folder.
    std::size_t last = programPath.size();
    while (last > 0 && !isSeparator(programPath[last - 1])) --last;
    if (last == 0) return std::u16string(1, u'.');  // a bare file name: the current folder
    // "C:\dusk.exe" lies in the root "C:\", not in "C:" (the drive's current
    // folder); "\dusk.exe" in the root of the current drive.
    const bool root = last == 1 || (last == 3 && programPath[1] == u':');
    return std::u16string(programPath.substr(0, root ? last : last - 1));
}

std::u16string pathInFolder(std::u16string_view folder, std::string_view fileName) {
    std::u16string name = utf16FromUtf8(fileName);
    for (char16_t& c : name)
        if (c == u'/') c = u'\\';
    // Tested after the slashes are turned, so "/pics/a" counts as well. "C:a", without a
    // backslash, also stands alone.
    const bool ownFolder =
        (!name.empty() && name[0] == u'\\') || (name.size() >= 2 && name[1] == u':');
    if (ownFolder || folder.empty()) return name;
    std::u16string path(folder);
    if (!isSeparator(path.back())) path += u'\\';
    return path + name;
}

// The longer prefix is tried first because it begins with the shorter one, which would leave
// "UNC\server\share".
std::string folderForPlayer(std::u16string_view folder) {
    // "\\?\UNC\server\share" is "\\server\share".
    if (folder.substr(0, longUncPrefix.size()) == longUncPrefix)
        return "\\\\" + utf8FromUtf16(folder.substr(longUncPrefix.size()));
    if (folder.substr(0, longPathPrefix.size()) == longPathPrefix)
        folder.remove_prefix(longPathPrefix.size());
    return utf8FromUtf16(folder);
}

}  // namespace hosts::win32
