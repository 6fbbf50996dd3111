/*
 * Joins the lines that are not empty, adding a full stop where no closing sign stands.
 */
#include "hosts/win32/win32_utterance.h"

#include <string_view>

namespace hosts::win32 {

std::string utterance(const std::vector<std::string>& lines) {
    constexpr std::string_view closingSigns = ".!?:;,";
    std::string text;
    for (const std::string& line : lines) {
        // Skipped first, because back() on an empty string is undefined.
        if (line.empty()) continue;
        if (!text.empty()) text += '\n';
        text += line;
        if (closingSigns.find(line.back()) == std::string_view::npos) text += '.';
    }
    return text;
}

}  // namespace hosts::win32
