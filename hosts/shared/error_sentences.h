// The error lines a run wrote on standard error, made into what a player
// reads in a message box: a host that shows its error lines there, where no
// terminal shows standard error, shows these.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hosts {

// The lines as sentences: without the program's name and the word
// "warning" in front, each clause that a semicolon ends a sentence of its
// own, beginning with a capital letter and ending with a full stop. Each
// line becomes a paragraph, the paragraphs parted by an empty line; the
// sentences keep no line ends of their own, for a box that wraps them.
//   "dusk-keepers: warning: the picture file sword.gfx is missing (in C:\Games);
//    battles will stop on \"File not found\" (put them beside dusk-keepers.exe)\n"
//   -> "The picture file sword.gfx is missing (in C:\Games). Battles will stop on
//       \"File not found\" (put them beside dusk-keepers.exe)."
std::string errorSentences(std::string_view errorLines);

// `text` with its lines broken at spaces so that none is longer than
// `columns` characters, for a box that does not wrap them itself. A word
// longer than that stands whole on a line of its own; no letter is lost.
std::string wrappedAtSpaces(std::string_view text, std::size_t columns);

}  // namespace hosts
