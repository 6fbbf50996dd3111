// The player's settings file: kept and read back, ignored with one warning
// when it makes no sense or cannot be read, never left half written.
#include "hosts/shared/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/seam/host.h"

namespace hosts {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own, gone afterwards.
struct Folder {
    fs::path path;
    Folder() {
        // mkdtemp writes the folder's real name over the six X's in place, so it needs a string
        // that can be changed, not the temporary one the path gives.
        std::string name = (fs::temp_directory_path() / "settings-test-XXXXXX").string();
        path = mkdtemp(name.data());
    }
    // Takes everything below the folder with it. A test that takes away write permission inside
    // must give it back before this runs.
    ~Folder() { fs::remove_all(path); }
    void write(const fs::path& file, std::string_view text) const {
        // Binary, so a line end reaches the file as given. The stream is a temporary and closes at
        // the semicolon: the text is in the file before the code under test opens it. Folders on
        // the way must already exist.
        std::ofstream(path / file, std::ios::binary) << text;
    }
    std::string read(const fs::path& file) const {
        // A file that cannot be opened reads as empty text here, so a comparison with expected
        // text fails instead of throwing.
        std::ifstream in(path / file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(path))
            found.push_back(entry.path().filename().string());
        // A directory iterator promises no order; sorted names can be compared with a fixed list.
        // Only the top level is listed.
        std::sort(found.begin(), found.end());
        return found;
    }
};

// The warning lines written while `what` runs.
template <typename What>
std::string warningsFrom(What what) {
    // Remembers how long the record was and later cuts off that much, so warnings from earlier
    // steps of the same test are not counted again.
    const std::size_t before = platform::errorLinesWritten().size();
    what();
    return std::string(platform::errorLinesWritten().substr(before));
}

std::size_t lineCount(const std::string& text) {
    // Counts line ends, not lines: a warning without its final line end would count as 0 and fail
    // a test that expects 1.
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(Settings, KeptAndReadBackWhole) {
    Folder folder;
    // Neither the folder nor the file exists yet. The first save has to make both; the three after
    // it replace a file that is already there.
    const fs::path file = folder.path / "dusk-keepers" / "settings";
    // The first value is speech, the second high contrast. Both off comes last because that is the
    // text the check after the loop expects to find.
    for (const Settings settings : {Settings{true, false}, Settings{false, true},
                                    Settings{true, true}, Settings{false, false}}) {
        EXPECT_EQ(warningsFrom([&] { EXPECT_TRUE(saveSettings(file, settings)); }), "");
        EXPECT_EQ(loadSettings(file), settings);
    }
    EXPECT_EQ(folder.read("dusk-keepers/settings"), "speech=off\nhigh-contrast=off\n")
        << "plain text, every setting named, in a folder made for it";
    EXPECT_EQ(fs::directory_iterator(folder.path / "dusk-keepers")->path().filename(), "settings")
        << "no new file is left beside it";
}

TEST(Settings, TheTextReadAsSettings) {
    struct Case {
        std::string_view text;
        std::optional<Settings> settings;
    };
    // Unknown names are passed over as long as their value is on or off, while one malformed line
    // rejects the whole text. Empty text is not malformed: it gives the defaults, not nullopt.
    const Case cases[] = {
        {"speech=on\nhigh-contrast=off\n", Settings{true, false}},
        {"high-contrast=on", Settings{false, true}},                  // no last line end
        {"speech=on\r\nhigh-contrast=on\r\n", Settings{true, true}},  // saved on Windows
        {"", Settings{}},
        {"\n\nspeech=on\n\n", Settings{true, false}},
        {"volume=off\nspeech=on\n", Settings{true, false}},  // a later version's setting
        {"speech=off\nspeech=on\n", Settings{true, false}},  // the last word counts
        {"speech=yes\n", std::nullopt},
        {"speech\n", std::nullopt},
        {"=on\n", std::nullopt},
        {"speech = on\n", std::nullopt},
        {"\x89PNG\r\n\x1A\n", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(settingsFromText(c.text), c.settings) << c.text;
    std::string why;
    settingsFromText("speech=on\nhigh-contrast=bright\n", &why);
    EXPECT_EQ(why, "line 2 is not name=on or name=off");
}

TEST(Settings, NoFileIsTheDefaultsWithoutAWord) {
    Folder folder;
    EXPECT_EQ(warningsFrom([&] { EXPECT_EQ(loadSettings(folder.path / "settings"), Settings{}); }),
              "");
    // An empty path is what xdgSettingsFile gives when there is no home to use; loading from it
    // must give the defaults too.
    EXPECT_EQ(loadSettings({}), Settings{});
}

TEST(Settings, AFileThatMakesNoSenseIsIgnoredWithOneWarning) {
    Folder folder;
    // The first line is good and would turn speech on. Expecting Settings{} shows that a bad
    // second line discards it as well, so settings are never half applied.
    folder.write("settings", "speech=on\nhigh-contrast=very\n");
    const std::string warnings =
        warningsFrom([&] { EXPECT_EQ(loadSettings(folder.path / "settings"), Settings{}); });
    EXPECT_EQ(lineCount(warnings), 1u) << warnings;
    EXPECT_NE(warnings.find("ignoring the settings file"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("line 2"), std::string::npos) << warnings;

    // A folder where the file should be cannot be read as one.
    fs::create_directory(folder.path / "folder");
    const std::string unreadable =
        warningsFrom([&] { EXPECT_EQ(loadSettings(folder.path / "folder"), Settings{}); });
    EXPECT_EQ(lineCount(unreadable), 1u) << unreadable;
}

TEST(Settings, WhatCannotBeWrittenLeavesTheOldFileAndNothingElse) {
    Folder folder;
    // The folder to write in is a file: nothing can be made there.
    folder.write("plain-file", "x");
    std::string warnings = warningsFrom([&] {
        EXPECT_FALSE(saveSettings(folder.path / "plain-file" / "settings", {true, true}));
    });
    EXPECT_EQ(lineCount(warnings), 1u) << warnings;
    EXPECT_EQ(folder.read("plain-file"), "x");

    // The new file is written, but cannot take the place of a folder full
    // of things: it goes, and the folder stays.
    fs::create_directories(folder.path / "settings" / "inside");
    warnings = warningsFrom([&] { EXPECT_FALSE(saveSettings(folder.path / "settings", {true})); });
    EXPECT_EQ(lineCount(warnings), 1u) << warnings;
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"plain-file", "settings"}));

    // A folder its user may not write in (root may write anywhere).
    if (geteuid() != 0) {
        fs::create_directory(folder.path / "locked");
        folder.write("locked/settings", "speech=on\n");
        // Read and search permission still let the old file be found and opened, but no entry can
        // be added, renamed or removed in the folder.
        fs::permissions(folder.path / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        warnings = warningsFrom(
            [&] { EXPECT_FALSE(saveSettings(folder.path / "locked" / "settings", {})); });
        // Comes before the checks and is always reached, since EXPECT does not leave the test.
        // Without it the Folder's destructor could not remove the file inside.
        fs::permissions(folder.path / "locked", fs::perms::owner_all);
        EXPECT_EQ(lineCount(warnings), 1u) << warnings;
        EXPECT_EQ(folder.read("locked/settings"), "speech=on\n");
    }
}

TEST(Settings, TheFileOnLinux) {
    struct Case {
        const char* xdgConfigHome;
        const char* home;
        fs::path file;
    };
    // An absolute XDG folder wins, even with no home. Unset, empty or relative, it gives way to
    // .config under the home; with no home either, the path is empty.
    const Case cases[] = {
        {"/home/ann/.cfg", "/home/ann", "/home/ann/.cfg/dusk-keepers/settings"},
        {nullptr, "/home/ann", "/home/ann/.config/dusk-keepers/settings"},
        {"", "/home/ann", "/home/ann/.config/dusk-keepers/settings"},
        {"relative/cfg", "/home/ann", "/home/ann/.config/dusk-keepers/settings"},
        {"/cfg", nullptr, "/cfg/dusk-keepers/settings"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xdgSettingsFile(c.xdgConfigHome, c.home), c.file)
            << (c.xdgConfigHome ? c.xdgConfigHome : "(none)") << " "
            << (c.home ? c.home : "(none)");
}

}  // namespace
}  // namespace hosts
