// Memory-image files loaded into the three slots of the picture buffer.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/virtual/virtual_host.h"
#include "platform/internal/core.h"
#include "platform/platform.h"
#include "tests/support/fatal_message.h"
#include "tests/support/screen_reader.h"
#include "tests/support/standard_error.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr std::uint8_t untouched = 0xAB;

// Each test runs in a fresh directory of its own, which it leaves again.
class Pictures : public ::testing::Test {
protected:
    void SetUp() override {
        test::freshCore();
        core().pictureBuffer.fill(untouched);
        home = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "pictures-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        fs::current_path(directory);
    }
    void TearDown() override {
        fs::current_path(home);
        fs::remove_all(directory);
    }

    fs::path home;
    fs::path directory;
};

using test::fatalMessageOf;

// A memory-image file: tag, segment, offset, the length field, then `data`.
std::vector<std::uint8_t> pictureFile(const std::vector<std::uint8_t>& data,
                                      std::uint8_t tag = 0xFD, int segment = 0xA000,
                                      int length = -1) {
    if (length < 0) length = static_cast<int>(data.size());
    std::vector<std::uint8_t> file(7 + data.size());
    file[0] = tag;
    file[1] = static_cast<std::uint8_t>(segment & 0xFF);
    file[2] = static_cast<std::uint8_t>(segment >> 8);
    file[3] = 0;
    file[4] = 0;
    file[5] = static_cast<std::uint8_t>(length & 0xFF);
    file[6] = static_cast<std::uint8_t>(length >> 8);
    std::copy(data.begin(), data.end(), file.begin() + 7);
    return file;
}

void writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Data bytes that differ from their neighbours and from the untouched mark.
std::vector<std::uint8_t> dataOf(int n) {
    std::vector<std::uint8_t> data(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        data[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 97);
    return data;
}

// A 20 x 24 image, like the game's pictures.
std::vector<std::uint8_t> imageData() {
    std::vector<std::uint8_t> data = dataOf(4 + 20 * 24);
    data[0] = 160;
    data[1] = 0;
    data[2] = 24;
    data[3] = 0;
    return data;
}

bool bufferUntouched(int from, int to) {
    const auto& buffer = core().pictureBuffer;
    return std::all_of(buffer.begin() + from, buffer.begin() + to,
                       [](std::uint8_t b) { return b == untouched; });
}

struct LoadCase {
    const char* name;
    int byteOffset;
    std::vector<std::uint8_t> file;
    std::vector<std::uint8_t> data;  // what lands in the buffer at byteOffset
};

void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadingPictures : public Pictures, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadingPictures, CopyTheDataAndNothingElse) {
    const LoadCase& c = GetParam();
    writeFile("picture.gfx", c.file);
    loadPictureFile("picture.gfx", c.byteOffset);

    const auto& buffer = core().pictureBuffer;
    EXPECT_TRUE(std::equal(c.data.begin(), c.data.end(), buffer.begin() + c.byteOffset));
    const int end = c.byteOffset + static_cast<int>(c.data.size());
    EXPECT_TRUE(bufferUntouched(0, c.byteOffset));
    EXPECT_TRUE(bufferUntouched(end, pictureBufferBytes));
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadingPictures,
    ::testing::Values(
        LoadCase{"ShieldSlot", 0, pictureFile(imageData()), imageData()},
        LoadCase{"SwordSlot", 10004, pictureFile(imageData()), imageData()},
        LoadCase{"MagicSlot", 20008, pictureFile(imageData()), imageData()},
        LoadCase{"AnySegment", 10004, pictureFile(imageData(), 0xFD, 0x1234), imageData()},
        LoadCase{"AnyTag", 0, pictureFile(imageData(), 0x00), imageData()},
        LoadCase{"AWholeSlot", 10004, pictureFile(dataOf(10004)), dataOf(10004)},
        LoadCase{"TheLastSlotToTheEnd", 20008, pictureFile(dataOf(10004)), dataOf(10004)},
        LoadCase{"ToTheEndOfTheSlotFromInsideIt", 10, pictureFile(dataOf(9994)), dataOf(9994)},
        LoadCase{"NoData", 10004, pictureFile({}), {}},
        // Bytes after the data, such as an end-of-file mark, are not loaded.
        LoadCase{"TrailingBytesIgnored", 0, pictureFile(dataOf(10), 0xFD, 0, 6), dataOf(6)}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    int byteOffset;
    std::vector<std::uint8_t> file;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedPictures : public Pictures, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedPictures, LeaveTheWholeBufferAsItWas) {
    const RefusalCase& c = GetParam();
    writeFile("picture.gfx", c.file);
    EXPECT_EQ(fatalMessageOf([&] { loadPictureFile("picture.gfx", c.byteOffset); }),
              "Bad picture file");
    EXPECT_TRUE(bufferUntouched(0, pictureBufferBytes));
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedPictures,
    ::testing::Values(RefusalCase{"LongerThanTheSlot", 0, pictureFile(dataOf(10005))},
                      RefusalCase{"LongerThanTheLastSlot", 20008, pictureFile(dataOf(10005))},
                      RefusalCase{"RunningIntoTheNextSlot", 10, pictureFile(dataOf(9995))},
                      RefusalCase{"ShorterThanItsHeaderSays", 10004,
                                  pictureFile(dataOf(300), 0xFD, 0xA000, 500)},
                      RefusalCase{"LongFieldWithoutData", 0, pictureFile({}, 0xFD, 0, 65535)},
                      RefusalCase{"ShorterThanAHeader", 0, {0xFD, 0x00, 0xA0}},
                      RefusalCase{"Empty", 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pictures, AMissingFileIsNotFound) {
    EXPECT_EQ(fatalMessageOf([] { loadPictureFile("sword.gfx", 10004); }), "File not found");
    EXPECT_TRUE(bufferUntouched(0, pictureBufferBytes));
}

TEST_F(Pictures, ADirectoryIsNotAPicture) {
    fs::create_directory("magic.gfx");
    EXPECT_EQ(fatalMessageOf([] { loadPictureFile("magic.gfx", 20008); }), "File not found");
}

TEST_F(Pictures, TheFileIsLookedForInTheCurrentDirectory) {
    fs::create_directory("elsewhere");
    writeFile("elsewhere/sheild.gfx", pictureFile(imageData()));
    EXPECT_EQ(fatalMessageOf([] { loadPictureFile("sheild.gfx", 0); }), "File not found");

    test::freshCore();
    fs::current_path("elsewhere");
    loadPictureFile("sheild.gfx", 0);
    EXPECT_EQ(core().pictureBuffer[0], 160);
}

TEST_F(Pictures, OffsetsOutsideTheBufferAreErrors) {
    writeFile("picture.gfx", pictureFile(dataOf(4)));
    for (int offset : {-1, pictureBufferBytes, 40000}) {
        test::freshCore();
        EXPECT_EQ(fatalMessageOf([&] { loadPictureFile("picture.gfx", offset); }),
                  "Illegal function call")
            << offset;
        test::freshCore();
        EXPECT_EQ(fatalMessageOf([&] { (void)pictureAt(offset); }), "Illegal function call")
            << offset;
    }
}

TEST_F(Pictures, ALoadReplacesWhatTheSlotHeld) {
    writeFile("a.gfx", pictureFile(std::vector<std::uint8_t>(50, 1)));
    writeFile("b.gfx", pictureFile(std::vector<std::uint8_t>(20, 2)));
    loadPictureFile("a.gfx", 10004);
    loadPictureFile("b.gfx", 10004);
    const auto& buffer = core().pictureBuffer;
    EXPECT_EQ(buffer[10004], 2);
    EXPECT_EQ(buffer[10004 + 19], 2);
    EXPECT_EQ(buffer[10004 + 20], 1);  // beyond the new data the old bytes stay
}

TEST_F(Pictures, ALoadedPictureIsPutFromItsSlot) {
    writeFile("sword.gfx", pictureFile(imageData()));
    loadPictureFile("sword.gfx", 10004);
    const std::span<const std::uint8_t> picture = pictureAt(10004);
    EXPECT_EQ(picture.size(), static_cast<std::size_t>(pictureBufferBytes - 10004));
    EXPECT_EQ(picture.data(), core().pictureBuffer.data() + 10004);

    setScreenMode(13);
    putImage(100, 50, picture, PutAction::xorPixels);
    const std::vector<std::uint8_t> data = imageData();
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(pixelAt(100 + x, 50 + y), data[static_cast<std::size_t>(4 + 20 * y + x)]);
}

TEST_F(Pictures, AnImageThatRunsPastTheBufferIsAnError) {
    // A header near the end of the buffer that promises 16 x 16 pixels.
    auto& buffer = core().pictureBuffer;
    const int at = pictureBufferBytes - 10;
    buffer[at] = 128;
    buffer[at + 1] = 0;
    buffer[at + 2] = 16;
    buffer[at + 3] = 0;
    setScreenMode(13);
    EXPECT_EQ(fatalMessageOf([&] { putImage(0, 0, pictureAt(at), PutAction::xorPixels); }),
              "Illegal function call");
}

// The screen shows the message alone; the line on standard error also names
// the file and the directory it was looked for in.
struct ErrorLineCase {
    const char* name;
    const char* fileName;                            // what the game asks for
    std::optional<std::vector<std::uint8_t>> bytes;  // none: the file is missing
    const char* message;
    const char* where;  // the line's end, the fixture's directory in front
};

void PrintTo(const ErrorLineCase& c, std::ostream* os) {
    *os << c.name;
}

class ErrorLines : public Pictures, public ::testing::WithParamInterface<ErrorLineCase> {};

TEST_P(ErrorLines, NameTheErrorTheFileAndItsDirectory) {
    const ErrorLineCase& c = GetParam();
    fs::create_directory("pictures");
    if (c.bytes) writeFile(c.fileName, *c.bytes);
    test::StandardErrorCapture standardError;
    EXPECT_EQ(fatalMessageOf([&] { loadPictureFile(c.fileName, 10004); }), c.message);
    const std::string file = fs::path(c.fileName).filename().string();
    EXPECT_EQ(standardError.text(), std::string("dusk-keepers: ") + c.message + ": " + file +
                                        " (in " + fs::current_path().string() + c.where + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Files, ErrorLines,
    ::testing::Values(ErrorLineCase{"Missing", "sword.gfx", std::nullopt, "File not found", ")"},
                      ErrorLineCase{"Empty", "sheild.gfx", std::vector<std::uint8_t>{},
                                    "Bad picture file", ")"},
                      ErrorLineCase{"TooLongForItsSlot", "magic.gfx", pictureFile(dataOf(10005)),
                                    "Bad picture file", ")"},
                      ErrorLineCase{"MissingInAFolder", "pictures/sword.gfx", std::nullopt,
                                    "File not found", "/pictures)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs `action` as a player who owns none of the files: the tests run as root
// in CI, where no permission would stop a read. Root gives up its rights in a
// child process (to the user nobody); the child's exit code is action's
// verdict, 77 when the rights could not be dropped. Without root, the action
// runs here.
template <typename Action>
int asPlayer(Action action) {
    if (::geteuid() != 0) return action() ? 0 : 1;
    const pid_t child = ::fork();
    if (child == 0) {
        const uid_t nobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0 ||
            ::geteuid() != nobody)
            ::_exit(77);
        ::_exit(action() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// asPlayer where the case needs a player's rights, else here, as whoever runs
// the test: a case that refuses root too is checked even where root cannot
// give its rights up.
template <typename Action>
int asPlayerWhere(bool needed, Action action) {
    return needed ? asPlayer(action) : (action() ? 0 : 1);
}

// A picture file that is there but cannot be read: the screen says "File not
// found" as for a missing one; standard error and the start-up warning give
// the system's reason beside the file and the folder.
struct UnreadableCase {
    const char* name;
    const char* fileName;  // what the game asks for
    void (*prepare)();     // makes it unreadable, in the fixture's directory
    const char* folder;    // after the fixture's directory
    const char* reason;
    bool onlyAPlayerIsRefused;  // root reads it: the case needs a player's rights
};

void PrintTo(const UnreadableCase& c, std::ostream* os) {
    *os << c.name;
}

class UnreadablePictures : public Pictures, public ::testing::WithParamInterface<UnreadableCase> {
protected:
    void SetUp() override {
        Pictures::SetUp();
        // The player may walk into the fixture's directory and read in it.
        fs::permissions(directory, fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
        GetParam().prepare();
    }
    void TearDown() override {
        // Give the tree back its rights, so that it can be removed.
        for (const auto& entry : fs::recursive_directory_iterator(directory))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        Pictures::TearDown();
    }
};

TEST_P(UnreadablePictures, StopOnFileNotFoundAndGiveTheReason) {
    const UnreadableCase& c = GetParam();
    test::StandardErrorCapture standardError;
    const int verdict = asPlayerWhere(c.onlyAPlayerIsRefused, [&] {
        return fatalMessageOf([&] { loadPictureFile(c.fileName, 10004); }) == "File not found" &&
               bufferUntouched(0, pictureBufferBytes);
    });
    const std::string text = standardError.text();
    if (verdict == 77) GTEST_SKIP() << "root could not become the user nobody";
    EXPECT_EQ(verdict, 0) << "not \"File not found\", or the buffer was touched";
    EXPECT_EQ(text, "dusk-keepers: File not found: " + fs::path(c.fileName).filename().string() +
                        " (in " + fs::current_path().string() + c.folder + "): " + c.reason + "\n");
}

TEST_P(UnreadablePictures, AreNamedWithTheReasonAtStartUp) {
    const UnreadableCase& c = GetParam();
    test::StandardErrorCapture standardError;
    const int verdict = asPlayerWhere(c.onlyAPlayerIsRefused, [&] {
        const std::vector<std::string_view> files{c.fileName};
        warnOfMissingPictureFiles(files);
        return true;
    });
    const std::string text = standardError.text();
    if (verdict == 77) GTEST_SKIP() << "root could not become the user nobody";
    EXPECT_EQ(text, "dusk-keepers: warning: the picture file " +
                        fs::path(c.fileName).filename().string() + " (in " +
                        fs::current_path().string() + c.folder + "): " + c.reason +
                        "; battles will stop on \"File not found\"\n");
}

void withMode(const char* path, fs::perms mode) {
    fs::permissions(path, mode);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadablePictures,
    ::testing::Values(UnreadableCase{"ModeZero", "sword.gfx",
                                     [] {
                                         writeFile("sword.gfx", pictureFile(imageData()));
                                         withMode("sword.gfx", fs::perms::none);
                                     },
                                     "", "Permission denied", true},
                      UnreadableCase{"InAFolderThePlayerMayNotList", "pictures/sheild.gfx",
                                     [] {
                                         fs::create_directory("pictures");
                                         writeFile("pictures/sheild.gfx", pictureFile(imageData()));
                                         withMode("pictures", fs::perms::none);
                                     },
                                     "/pictures", "Permission denied", true},
                      UnreadableCase{"ADirectoryOfTheFilesName", "magic.gfx",
                                     [] { fs::create_directory("magic.gfx"); }, "",
                                     "Is a directory", false},
                      UnreadableCase{"AFileInPlaceOfTheFolder", "pictures/magic.gfx",
                                     [] { writeFile("pictures", pictureFile(imageData())); },
                                     "/pictures", "Not a directory", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The missing files in one line; those that cannot be read in one line for
// each reason.
TEST_F(Pictures, OneWarningForTheMissingAndOneForEachReason) {
    fs::create_directory("sword.gfx");
    fs::create_directory("magic.gfx");
    writeFile("extra.gfx", pictureFile(imageData()));
    writeFile("pictures", pictureFile(imageData()));
    const std::vector<std::string_view> files{"sword.gfx", "sheild.gfx",         "magic.gfx",
                                              "extra.gfx", "pictures/other.gfx", "more.gfx"};
    test::StandardErrorCapture standardError;
    warnOfMissingPictureFiles(files);
    const std::string here = " (in " + fs::current_path().string();
    EXPECT_EQ(standardError.text(),
              "dusk-keepers: warning: the picture files sword.gfx and magic.gfx" + here +
                  "): Is a directory; battles will stop on \"File not found\"\n"
                  "dusk-keepers: warning: the picture file other.gfx" +
                  here +
                  "/pictures): Not a directory; battles will stop on \"File not found\"\n"
                  "dusk-keepers: warning: the picture files sheild.gfx and more.gfx are missing" +
                  here +
                  "); battles will stop on \"File not found\" (start the game in the folder"
                  " that holds its picture files)\n");
}

// A picture file whose header is sound but whose image cannot be drawn where
// the game puts it: the screen says "Illegal function call", and standard
// error names the file that was loaded into that slot.
TEST_F(Pictures, AnImageFromAFileThatDoesNotFitNamesTheFile) {
    std::vector<std::uint8_t> wide = dataOf(4 + 330 * 2);  // 330 pixels wide, 2 tall
    wide[0] = static_cast<std::uint8_t>((330 * 8) & 0xFF);
    wide[1] = static_cast<std::uint8_t>((330 * 8) >> 8);
    wide[2] = 2;
    wide[3] = 0;
    writeFile("sword.gfx", pictureFile(wide));
    writeFile("magic.gfx", pictureFile(imageData()));
    const std::string here = " (in " + fs::current_path().string() + ")";
    struct Case {
        int offset, x, y;
        std::string line;
    };
    for (const Case& c : {Case{10004, 0, 0, "Illegal function call: sword.gfx" + here},
                          Case{20008, 310, 0, "Illegal function call: magic.gfx" + here},
                          // A slot that no file was loaded into names none.
                          Case{0, 0, 0, "Illegal function call"}}) {
        test::freshCore();
        loadPictureFile("sword.gfx", 10004);
        loadPictureFile("magic.gfx", 20008);
        std::copy(wide.begin(), wide.begin() + 4, core().pictureBuffer.begin());
        setScreenMode(13);
        test::StandardErrorCapture standardError;
        EXPECT_EQ(
            fatalMessageOf([&] { putImage(c.x, c.y, pictureAt(c.offset), PutAction::xorPixels); }),
            "Illegal function call");
        EXPECT_EQ(standardError.text(), "dusk-keepers: " + c.line + "\n") << c.offset;
    }
}

TEST_F(Pictures, AnImageOfTheGamesOwnThatDoesNotFitNamesNoFile) {
    writeFile("sword.gfx", pictureFile(imageData()));
    loadPictureFile("sword.gfx", 10004);
    setScreenMode(13);
    const std::vector<std::uint8_t> image = imageData();  // 20 x 24, held by the game
    test::StandardErrorCapture standardError;
    EXPECT_EQ(fatalMessageOf([&] { putImage(310, 0, image, PutAction::xorPixels); }),
              "Illegal function call");
    EXPECT_EQ(standardError.text(), "dusk-keepers: Illegal function call\n");
}

TEST_F(Pictures, AnErrorOfNoFileNamesTheErrorAlone) {
    writeFile("picture.gfx", pictureFile(dataOf(4)));
    test::StandardErrorCapture standardError;
    EXPECT_EQ(fatalMessageOf([] { loadPictureFile("picture.gfx", pictureBufferBytes); }),
              "Illegal function call");
    EXPECT_EQ(standardError.text(), "dusk-keepers: Illegal function call\n");
}

struct MissingFilesCase {
    const char* name;
    std::vector<std::string_view> present;
    const char* warning;  // after "warning: the picture file"; empty: no line at all
};

void PrintTo(const MissingFilesCase& c, std::ostream* os) {
    *os << c.name;
}

class MissingPictureFiles : public Pictures,
                            public ::testing::WithParamInterface<MissingFilesCase> {};

TEST_P(MissingPictureFiles, AreNamedInOneWarningLineWithTheDirectory) {
    const MissingFilesCase& c = GetParam();
    for (std::string_view name : c.present) writeFile(std::string(name), pictureFile(dataOf(4)));
    const std::vector<std::string_view> files{"sword.gfx", "sheild.gfx", "magic.gfx"};
    test::StandardErrorCapture standardError;
    warnOfMissingPictureFiles(files);
    const std::string expected =
        *c.warning == '\0'
            ? ""
            : "dusk-keepers: warning: the picture file" + std::string(c.warning) + " (in " +
                  fs::current_path().string() +
                  "); battles will stop on \"File not found\" (start the game in the folder"
                  " that holds its picture files)\n";
    EXPECT_EQ(standardError.text(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MissingPictureFiles,
    ::testing::Values(
        MissingFilesCase{"AllThere", {"sword.gfx", "sheild.gfx", "magic.gfx"}, ""},
        MissingFilesCase{"One", {"sword.gfx", "sheild.gfx"}, " magic.gfx is missing"},
        MissingFilesCase{"Two", {"sheild.gfx"}, "s sword.gfx and magic.gfx are missing"},
        MissingFilesCase{"All", {}, "s sword.gfx, sheild.gfx and magic.gfx are missing"},
        // Spelled as the game reads it: a correctly spelled file does not count.
        MissingFilesCase{"ShieldSpelledOtherwise",
                         {"sword.gfx", "shield.gfx", "magic.gfx"},
                         " sheild.gfx is missing"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
