#include "hosts/web/web_reader.h"

#include <emscripten.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/seam/contrast.h"

namespace {

constexpr int settingsCapacity = 256;  // the whole text is some 30 bytes

// `number` in decimal digits after `text`.
void appendNumber(std::string& text, std::size_t number) {
    if (number >= 10) appendNumber(text, number / 10);
    text += static_cast<char>('0' + number % 10);
}

}  // namespace

// ---- The page's side, in web/page.js (the object DuskPage) ----
// clang-format off

// The mirror's rows in `changes` now read as given there: a line each, the
// row's number (0 at the top), a blank and its text.
EM_JS(void, duskMirrorRows, (const char* changes), {
    DuskPage.mirrorRows(UTF8ToString(changes));
});
// The live region now holds `lines`, one a line, after what it held when
// `after` is 1.
EM_JS(void, duskAnnounce, (const char* lines, int after), {
    DuskPage.announce(UTF8ToString(lines), after !== 0);
});
// The settings' text kept in the page's local storage into `into`: its
// length, or -1 when none is kept or it cannot be read there.
EM_JS(int, duskStoredSettings, (char* into, int capacity), {
    const text = DuskPage.storedSettings();
    if (text === null) return -1;
    stringToUTF8(text, into, capacity);
    return lengthBytesUTF8(text);
});
EM_JS(void, duskStoreSettings, (const char* text), { DuskPage.storeSettings(UTF8ToString(text)); });
EM_JS(void, duskWarn, (const char* line), { console.warn(UTF8ToString(line)); });
// The page's control shows the look `high` (1 high contrast, 0 plain).
EM_JS(void, duskShowLook, (int high), { DuskPage.showLook(high !== 0); });
// The look the control asked for since the last call: 1 high contrast, 0
// plain, -1 none.
EM_JS(int, duskTakeLook, (), { return DuskPage.takeLook(); });

// clang-format on

namespace hosts::web {

namespace {

platform::Look lookOf(const hosts::Settings& settings) {
    return settings.highContrast ? platform::Look::highContrast : platform::Look::plain;
}

// Kept whole in the page: an unreadable text is passed over with one warning,
// and the page starts as if none were kept.
std::optional<hosts::Settings> storedSettings() {
    char text[settingsCapacity];
    const int length = duskStoredSettings(text, settingsCapacity);
    if (length < 0) return std::nullopt;
    std::string why;
    std::optional<hosts::Settings> settings;
    if (length < settingsCapacity)
        settings = hosts::settingsFromText(std::string_view(text, length), &why);
    else
        why = "it is too long to be settings";
    if (!settings)
        duskWarn(("Dusk.Keepers: ignoring the settings kept by the page: " + why).c_str());
    return settings;
}

}  // namespace

void PageReader::startRun() {
    appending_ = false;
    if (loaded_) applySettings();
}

// The first read of the page's local storage waits for the browser to open
// it, which on a browser just started takes milliseconds: the game's own
// start-up runs meanwhile, and the settings are read at the first wait,
// before the first picture is shown and before anything is said.
void PageReader::loadSettings() {
    loaded_ = true;
    if (const auto kept = storedSettings()) settings_ = *kept;
    duskShowLook(settings_.highContrast ? 1 : 0);
    applySettings();
}

void PageReader::applySettings() {
    listener_ = hosts::Listener(settings_.speech);
    platform::setLook(lookOf(settings_));
}

void PageReader::at(const platform::Reading& reading, platform::WaitKind kind,
                    double secondsToWait) {
    if (!loaded_) loadSettings();
    const std::vector<std::string> said = listener_.at(reading, kind, secondsToWait);
    if (kind == platform::WaitKind::forKey && reading.textRows != nullptr) {
        // One crossing to the page for all rows that changed: a row's text
        // has no line break, code page 437 showing every byte as a sign.
        const std::vector<std::string>& rows = *reading.textRows;
        mirrored_.resize(rows.size());
        changes_.clear();
        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (mirrored_[row] == rows[row]) continue;
            mirrored_[row] = rows[row];
            if (!changes_.empty()) changes_ += '\n';
            appendNumber(changes_, row);
            changes_ += ' ';
            changes_ += rows[row];
        }
        if (!changes_.empty()) duskMirrorRows(changes_.c_str());
    }
    if (said.empty()) return;
    announce(said, appending_);
    appending_ = true;
}

void PageReader::takeListenerKeys(std::vector<platform::HostEvent>& events, std::size_t first,
                                  const platform::Reading& reading) {
    const hosts::Said said = listener_.takeKeys(events, first, reading);
    if (said.speechTurned) {
        settings_.speech = listener_.speaking();
        save();
    }
    if (said.lines.empty()) return;
    announce(said.lines, false);
    appending_ = false;  // what follows the answer starts anew
}

bool PageReader::takeLookChange() {
    const int asked = duskTakeLook();
    if (asked < 0 || (asked == 1) == settings_.highContrast) return false;
    settings_.highContrast = asked == 1;
    platform::setLook(lookOf(settings_));
    save();
    return true;
}

void PageReader::announce(const std::vector<std::string>& words, bool after) {
    std::string lines;
    for (const std::string& line : words) {
        if (!lines.empty()) lines += '\n';
        lines += line;
    }
    duskAnnounce(lines.c_str(), after ? 1 : 0);
}

void PageReader::save() const {
    duskStoreSettings(hosts::settingsText(settings_).c_str());
}

}  // namespace hosts::web
