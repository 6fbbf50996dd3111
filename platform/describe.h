// Words for what the screen only draws: the battle's scene, the dungeon
// around the hero, the death and victory pictures. The picture ignores them;
// the platform keeps the latest for a host that speaks or mirrors the screen.
#pragma once

#include <string_view>

namespace platform {

// `utf8` replaces the description of the screen now showing, until the next
// description or the next change of display mode.
void describe(std::string_view utf8);

}  // namespace platform
