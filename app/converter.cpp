#include "app/converter.hpp"

#include "app/conversion.hpp"
#include "app/frame.hpp"
#include "app/screens.hpp"
#include "app/variables.hpp"
#include "console/text_screen.hpp"
#include "core/errors.hpp"
#include "core/program/program.hpp"

namespace gainwise {

namespace {

// The answer picks by exact equality with 2, 3 and 4, in that order; every other answer, 1
// and 0 and fractions alike, converts voltages. Nothing when the answer ends the program.
const app::ConversionKind* chosenConversion() {
  if (app::choice == exactSingle(2)) return &app::currentConversion;
  if (app::choice == exactSingle(3)) return &app::powerConversion;
  if (app::choice == exactSingle(4)) return nullptr;
  return &app::voltageConversion;
}

}  // namespace

void runConverter() {
  // 1. Start-up, and the converter's own variables at 0 and empty.
  startProgram();
  app::clearApplicationVariables();
  // 2. Border glyphs; 3. the first clear, still in the start-up colours; 4. green on black for
  // the whole run.
  app::buildBorderGlyphs();
  clearScreen();
  setColors(2, 0);
  // 5. and 6. Title screen and its pause; 7. notice screen and its pause.
  app::showTitleScreen();
  clearScreen();
  app::showNoticeScreen();
  // 8. to 10. The menu, and a conversion below it, until the answer is 4.
  for (;;) {
    clearScreen();
    app::showMenu();
    const app::ConversionKind* conversion = chosenConversion();
    if (conversion == nullptr) break;
    app::runConversion(*conversion);
  }
  // 11. Closing block below the menu and the last pause; 12. the normal end.
  app::showClosingBlock();
  endProgram(false);
}

}  // namespace gainwise
