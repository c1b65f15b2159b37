#pragma once
// The fixed screens of the converter: title, notice, menu and the closing block.

namespace gainwise::app {

// Rows 1 to 23 and the pause on row 24. The screen must be cleared and coloured already; the
// tees and the sun marker are made right after the top border.
void showTitleScreen();
// After clearScreen: rows 1 to 22 and the pause on row 23.
void showNoticeScreen();
// After clearScreen: rows 1 to 10, with the answer read into choice on row 8.
void showMenu();
// Below the menu, without clearScreen: the disclaimer, the farewell and the last pause, which
// leaves the cursor after the reply.
void showClosingBlock();

}  // namespace gainwise::app
