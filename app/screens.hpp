#pragma once
// The fixed screens of the converter: title, notice, menu and the closing block.

namespace gainwise::app {

// After the first clearScreen, in the run's colours: rows 1 to 23 and the pause on row 24.
void showTitleScreen();
// After clearScreen: rows 1 to 22 and the pause on row 23.
void showNoticeScreen();
// After clearScreen: rows 1 to 10, with the answer read into choice on row 8.
void showMenu();
// Below the menu, without clearScreen: the disclaimer, the farewell and the last pause, which
// leaves the cursor after the reply.
void showClosingBlock();

}  // namespace gainwise::app
