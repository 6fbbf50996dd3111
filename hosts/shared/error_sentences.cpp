/*
 * Rewrites raw error output for a message box and, separately, breaks text into lines of limited
 * width. errorSentences cuts its input at line ends and hands each line to paragraph, which strips
 * the prefixes and has sentence finish each clause. wrappedAtSpaces shares no state with that
 * path, but it keeps line ends, so the empty lines between paragraphs survive when its result is
 * wrapped.
 */
#include "hosts/shared/error_sentences.h"

namespace hosts {

namespace {

constexpr std::string_view programPrefix = "dusk-keepers: ";
constexpr std::string_view warningPrefix = "warning: ";
// The blank belongs to the separator: a semicolon with no space after it does not split a clause.
constexpr std::string_view clauseEnd = "; ";

void dropPrefix(std::string_view& line, std::string_view prefix) {
    if (line.substr(0, prefix.size()) == prefix) line.remove_prefix(prefix.size());
}

// One clause as a sentence.
std::string sentence(std::string_view clause) {
    std::string text(clause);
    if (text.empty()) return text;
    // Only an ASCII small letter is raised; a clause that begins with a digit, a quote or a
    // multi-byte character keeps its first byte.
    if (text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    const char last = text.back();
    if (last != '.' && last != '!' && last != '?') text += '.';
    return text;
}

// The program's name must go first, since "warning: " is recognised only at the very front of what
// remains.
std::string paragraph(std::string_view line) {
    dropPrefix(line, programPrefix);
    dropPrefix(line, warningPrefix);
    std::string text;
    while (!line.empty()) {
        const std::size_t end = line.find(clauseEnd);
        const std::string next = sentence(line.substr(0, end));
        if (!next.empty()) text += (text.empty() ? "" : " ") + next;
        if (end == std::string_view::npos) break;
        line.remove_prefix(end + clauseEnd.size());
    }
    return text;
}

// The characters of UTF-8 text: its bytes but those that continue one.
std::size_t charactersIn(std::string_view text) {
    std::size_t count = 0;
    for (const char byte : text)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

std::string errorSentences(std::string_view errorLines) {
    std::string text;
    while (!errorLines.empty()) {
        const std::size_t end = errorLines.find('\n');
        const std::string next = paragraph(errorLines.substr(0, end));
        // A line that yields no sentence is skipped, so blank input lines add no extra gaps.
        if (!next.empty()) text += (text.empty() ? "" : "\n\n") + next;
        if (end == std::string_view::npos) break;
        errorLines.remove_prefix(end + 1);
    }
    return text;
}

std::string wrappedAtSpaces(std::string_view text, std::size_t columns) {
    std::string wrapped;
    // Ends only when no line end is left, so a final one is kept and empty text comes back empty.
    while (true) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        std::size_t used = 0;
        bool lineStarted = false;
        while (!line.empty()) {
            const std::size_t space = line.find(' ');
            const std::string_view word = line.substr(0, space);
            const std::size_t width = charactersIn(word);
            // The 1 is the space before the word: with 10 columns, "hello world" needs 5 + 1 + 5 =
            // 11 and breaks, the line end replacing that space. Without the lineStarted test, an
            // overlong first word would leave an empty line above it.
            if (lineStarted && used + 1 + width > columns) {
                wrapped += '\n';
                used = 0;
                lineStarted = false;
            }
            if (lineStarted) {
                wrapped += ' ';
                ++used;
            }
            wrapped += word;
            used += width;
            lineStarted = true;
            if (space == std::string_view::npos) break;
            line.remove_prefix(space + 1);
        }
        if (end == std::string_view::npos) return wrapped;
        wrapped += '\n';
        text.remove_prefix(end + 1);
    }
}

}  // namespace hosts
