// Display modes, clearing, the cursor and the text colour.
#pragma once

namespace platform {

// All positions are 1-based text cells.
void setScreenMode(int mode);  // 0, 10 or 13
void cls();
void locate(int row, int column);
void setColor(int colour);

}  // namespace platform
