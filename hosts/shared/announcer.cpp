/*
 * Turns what a platform::Reading holds into the strings a host speaks or announces. The at method
 * compares the reading with what the object remembers and passes each changed row through
 * spokenRow, while whole converts the full reading and leaves that memory alone. Calls to at must
 * follow the order of the waits, since each one decides what counts as new for the next.
 */
#include "hosts/shared/announcer.h"

#include <cstddef>

#include "platform/cp437.h"

namespace hosts {
namespace {

// The length of the UTF-8 character at `at`; a stray byte stands alone.
std::size_t characterLength(std::string_view text, std::size_t at) {
    const platform::Utf8Character c = platform::utf8CharacterAt(text, at);
    return c.valid ? c.length : 1;
}

// Letters and digits here are ASCII only: a character of several UTF-8 bytes counts as drawing, so
// a long run of it is folded.
bool isWordCharacter(std::string_view character) {
    if (character.size() != 1) return false;
    const char c = character[0];
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool blank(std::string_view row) {
    return row.find_first_not_of(' ') == std::string_view::npos;
}

void addWords(const platform::Reading& reading, std::vector<std::string>& out) {
    if (!reading.description.empty()) out.emplace_back(reading.description);
}

}  // namespace

// Works by runs of equal characters: "####  1000" becomes "# 1000", because the four signs fold to
// one, the two blanks to one, and the zeros are digits and all stay. Three signs, as in "...", are
// kept.
std::string spokenRow(std::string_view row) {
    constexpr std::size_t longestRun = 3;  // said as it stands up to this many
    std::string said;
    std::size_t at = 0;
    while (at < row.size()) {
        const std::size_t length = characterLength(row, at);
        const std::string_view character = row.substr(at, length);
        std::size_t run = 1;
        while (at + run * length + length <= row.size() &&
               row.substr(at + run * length, length) == character)
            ++run;
        const bool drawing = !isWordCharacter(character) && character != " ";
        const std::size_t kept = drawing && run > longestRun ? 1 : run;
        if (character == " ") {
            // Leading blanks add nothing, as there is no text yet for them to part.
            if (!said.empty() && said.back() != ' ') said += ' ';
        } else {
            for (std::size_t i = 0; i < kept; ++i) said += character;
        }
        at += run * length;
    }
    while (!said.empty() && said.back() == ' ') said.pop_back();
    return said;
}

std::vector<std::string> Announcer::at(const platform::Reading& reading, platform::WaitKind kind,
                                       double secondsToWait) {
    std::vector<std::string> said;
    // The count is compared, not the wording, so the same description under a new count is said
    // again.
    if (reading.descriptionSequence != wordsSaid_) {
        wordsSaid_ = reading.descriptionSequence;
        addWords(reading, said);
    }
    const bool pause = kind == platform::WaitKind::timed && secondsToWait >= readingPause;
    // This return leaves rowsSaid_ untouched, so rows that changed during short frames still count
    // as new at the next wait that reads them.
    if ((kind != platform::WaitKind::forKey && !pause) || reading.textRows == nullptr) return said;
    const std::vector<std::string>& rows = *reading.textRows;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const bool same = row < rowsSaid_.size() && rowsSaid_[row] == rows[row];
        if (!same && !blank(rows[row])) said.push_back(spokenRow(rows[row]));
    }
    // Blank rows are remembered too: a message that was erased at one such wait and returns at a
    // later one is said again.
    rowsSaid_ = rows;
    return said;
}

std::vector<std::string> Announcer::whole(const platform::Reading& reading) const {
    std::vector<std::string> said;
    addWords(reading, said);
    if (reading.textRows != nullptr)
        for (const std::string& row : *reading.textRows)
            if (!blank(row)) said.push_back(spokenRow(row));
    return said;
}

}  // namespace hosts
