/*
 * Keeps the settings between runs in a text file. Loading hands the whole file to settingsFromText
 * and answers each failure with default settings and a warning line. Saving turns the settings
 * into text, writes them to a randomly named neighbour and renames that into place, so a failed
 * write leaves the old file as it was.
 */
#include "hosts/shared/settings.h"

#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "platform/seam/host.h"

namespace hosts {

namespace fs = std::filesystem;

namespace {

void warn(const fs::path& file, std::string_view why) {
    platform::writeErrorLine("ignoring the settings file " + file.string() + ": " +
                             std::string(why));
}

// A name for the new file beside `file` that no other run picks at the same
// moment.
fs::path newFileBeside(const fs::path& file) {
    std::random_device entropy;
    return fs::path(file).concat(".new-" + std::to_string(entropy()));
}

}  // namespace

Settings loadSettings(const fs::path& file) {
    std::error_code error;
    if (file.empty() || !fs::exists(file, error)) return {};
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    // An empty file makes this insertion fail on `text`, not on `in`, so it passes the check below
    // and its empty text gives the defaults without a warning.
    if (in) text << in.rdbuf();
    // A folder where the file should be opens, then reads nothing.
    if (!in || in.bad() || fs::is_directory(file, error)) {
        warn(file, "it cannot be read");
        return {};
    }
    std::string why;
    const std::optional<Settings> settings = settingsFromText(text.str(), &why);
    if (!settings) {
        warn(file, why);
        return {};
    }
    return *settings;
}

bool saveSettings(const fs::path& file, const Settings& settings) {
    std::error_code error;
    // The result is not looked at here: without the folder the new file cannot be opened, and
    // `written` stays false.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
    const fs::path newFile = newFileBeside(file);
    bool written = false;
    {
        std::ofstream out(newFile, std::ios::binary | std::ios::trunc);
        const std::string text = settingsText(settings);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes what write only buffered, so the stream's state is taken after it; a
        // disk that fills up may show only here.
        out.close();
        written = static_cast<bool>(out);
    }
    if (written) fs::rename(newFile, file, error);
    // A rename that succeeds clears `error`, so an error left by create_directories does not count
    // against it.
    if (!written || error) {
        fs::remove(newFile, error);
        platform::writeErrorLine(
            "cannot keep the settings in " + file.string() +
            (written ? ": it cannot be replaced" : ": its folder cannot be written"));
        return false;
    }
    return true;
}

fs::path xdgSettingsFile(const char* xdgConfigHome, const char* home) {
    fs::path folder;
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/')
        folder = xdgConfigHome;
    else if (home != nullptr && home[0] != '\0')
        folder = fs::path(home) / ".config";
    else
        return {};
    return folder / "dusk-keepers" / "settings";
}

}  // namespace hosts
