#include "app/converter.hpp"

#include "app/conversion.hpp"
#include "app/screens.hpp"
#include "app/variables.hpp"
#include "console/text_screen.hpp"
#include "core/errors.hpp"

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

void runConverterDialogue() {
  app::clearApplicationVariables();
  // The first clear is still in the start-up colours; green on black from then on.
  clearScreen();
  setColors(2, 0);
  app::showTitleScreen();
  clearScreen();
  app::showNoticeScreen();
  // Each conversion continues below the menu on its screen, and the menu comes back after it
  // until the answer is 4.
  for (;;) {
    clearScreen();
    app::showMenu();
    const app::ConversionKind* conversion = chosenConversion();
    if (conversion == nullptr) break;
    app::runConversion(*conversion);
  }
  // The closing block, too, continues below the menu; after its pause the program ends.
  app::showClosingBlock();
  endProgram(false);
}

}  // namespace gainwise
