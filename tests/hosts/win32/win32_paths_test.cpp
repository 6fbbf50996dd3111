// The Windows program's paths: its folder from its own file's path, the
// picture files in it by wide-character names, and the folder as the player
// reads it, with letters outside ASCII and beyond U+FFFF on the way.
#include "hosts/win32/win32_paths.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using hosts::win32::folderForPlayer;
using hosts::win32::folderOf;
using hosts::win32::pathInFolder;
using hosts::win32::utf16FromUtf8;
using hosts::win32::utf8FromUtf16;

// One row of the table below. The name becomes part of the test's name, which GoogleTest accepts
// only if it is unique in the suite and made of letters and digits, so a new row must not use
// spaces or hyphens there.
struct FolderCase {
    const char* name;
    std::u16string programPath;
    std::u16string folder;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// struct. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class ProgramFolderTest : public testing::TestWithParam<FolderCase> {};

// The separator before the file name goes too, except where the folder is a root:
// "C:\dusk-keepers.exe" gives "C:\" and not "C:", which Windows takes as the current folder of
// that drive. A bare name has no separator at all and gives ".", the current folder.
TEST_P(ProgramFolderTest, IsEverythingBeforeTheFileName) {
    EXPECT_EQ(folderOf(GetParam().programPath), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ProgramFolderTest,
    testing::Values(FolderCase{"Plain", u"C:\\Games\\Dusk\\dusk-keepers.exe", u"C:\\Games\\Dusk"},
                    FolderCase{"NonAscii", u"D:\\Spiele für Ω\\ダスク\\dusk-keepers.exe",
                               u"D:\\Spiele für Ω\\ダスク"},
                    FolderCase{"DriveRoot", u"C:\\dusk-keepers.exe", u"C:\\"},
                    FolderCase{"LongPath", u"\\\\?\\C:\\a\\dusk-keepers.exe", u"\\\\?\\C:\\a"},
                    FolderCase{"Network", u"\\\\server\\share\\dusk-keepers.exe",
                               u"\\\\server\\share"},
                    FolderCase{"ForwardSlashes", u"C:/Games/dusk-keepers.exe", u"C:/Games"},
                    FolderCase{"RootOfTheDrive", u"\\dusk-keepers.exe", u"\\"},
                    FolderCase{"BareName", u"dusk-keepers.exe", u"."}),
    [](const testing::TestParamInfo<FolderCase>& info) { return info.param.name; });

struct FileCase {
    const char* name;
    std::u16string folder;
    std::string fileName;  // UTF-8, as the game names it
    std::u16string path;
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class PictureFilePathTest : public testing::TestWithParam<FileCase> {};

TEST_P(PictureFilePathTest, NamesTheFileInTheFolder) {
    EXPECT_EQ(pathInFolder(GetParam().folder, GetParam().fileName), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PictureFilePathTest,
    testing::Values(
        FileCase{"Plain", u"C:\\Games\\Dusk", "sword.gfx", u"C:\\Games\\Dusk\\sword.gfx"},
        FileCase{"NonAsciiFolder", u"D:\\Spiele für Ω", "magic.gfx",
                 u"D:\\Spiele für Ω\\magic.gfx"},
        FileCase{"DriveRoot", u"C:\\", "sheild.gfx", u"C:\\sheild.gfx"},
        FileCase{"SubFolderWithSlash", u"\\\\?\\C:\\a", "pictures/sword.gfx",
                 u"\\\\?\\C:\\a\\pictures\\sword.gfx"},
        FileCase{"NonAsciiName", u"C:\\a", "épée.gfx", u"C:\\a\\épée.gfx"},
        FileCase{"AbsoluteWithDrive", u"C:\\a", "E:\\other\\sword.gfx", u"E:\\other\\sword.gfx"},
        FileCase{"AbsoluteOnTheDrive", u"C:\\a", "/other/sword.gfx", u"\\other\\sword.gfx"}),
    [](const testing::TestParamInfo<FileCase>& info) { return info.param.name; });

// The last character lies beyond U+FFFF: four bytes in UTF-8 and a surrogate pair, D83D DE00, in
// UTF-16, so both directions must treat two units as one character.
TEST(Win32Text, Utf8AndUtf16RoundTripEveryPlane) {
    const std::string utf8 = "Spiele f\u00fcr \u03a9 \u30c0\u30b9\u30af \U0001F600";
    const std::u16string utf16 = u"Spiele f\u00fcr \u03a9 \u30c0\u30b9\u30af \U0001F600";
    EXPECT_EQ(utf16FromUtf8(utf8), utf16);
    EXPECT_EQ(utf8FromUtf16(utf16), utf8);
}

// The UTF-8 literal is written in two pieces because a hex escape takes in every hex digit behind
// it: "\x80b" would be read as one escape.
TEST(Win32Text, BrokenTextBecomesReplacementCharacters) {
    // A stray continuation byte and a lead cut short; a lone surrogate.
    EXPECT_EQ(utf16FromUtf8("a\x80"
                            "b\xC3"),
              u"a\uFFFDb\uFFFD");
    EXPECT_EQ(utf8FromUtf16(std::u16string{u'a', char16_t(0xD800), u'b'}), "a\uFFFDb");
    EXPECT_EQ(utf8FromUtf16(std::u16string{char16_t(0xDC00)}), "\uFFFD");
}

TEST(Win32Text, TheFolderReadsAsThePlayerWritesIt) {
    EXPECT_EQ(folderForPlayer(u"C:\\Spiele f\u00fcr \u03a9"), "C:\\Spiele f\u00fcr \u03a9");
    EXPECT_EQ(folderForPlayer(u"\\\\?\\C:\\Games"), "C:\\Games");
    EXPECT_EQ(folderForPlayer(u"\\\\?\\UNC\\server\\share"), "\\\\server\\share");
}

}  // namespace
