// The credits text. The author's contact address is at the reserved example
// domain, so that no real mailbox is named.
#include "screens/credit_lines.h"

namespace game {

const std::array<std::string_view, creditLineCount> creditText = {
    "",
    "",
    "          Dusk. Keepers        ",
    "",
    "",
    "             Credits           ",
    "",
    "",
    "                            ",  // 28 blanks
    "   Programed     Orin Halvarsen",
    "                            ",  // 28 blanks
    "   Graphic's     Orin Halvarsen",
    "                            ",  // 28 blanks
    "   Story         Orin Halvarsen",
    "     ",                          // 5 blanks
    "                             ",  // 29 blanks
    "                             ",  // 29 blanks
    "",
    "",
    "",
    "",
    "",
    "",
    "          Thank you for         ",
    "",
    "        Playing D.K. Beta       ",
    "",
    "      ",  // 6 blanks
    "",
    "",
    "",
    "",
    " There's still a lot more to be ",
    " done even in the first room    ",
    " like people to talk to and a   ",
    " whole lot more if you have any ",
    " comments to me about the game  ",
    " how to inprove it or what you  ",
    " would want to see in it I would",
    " be happy to hear them please   ",
    " Email me at orin.halvarsen@example.org ",
    "          ",  // 10 blanks
    "",
    "         Orin Halvarsen         ",
    "",
    "",
    "",
    "",
    "",
    "",
};

std::array<std::string, creditLineCount> creditLines;

void loadCreditLines() {
    for (std::size_t n = 0; n < creditText.size(); ++n) creditLines[n] = creditText[n];
}

}  // namespace game
