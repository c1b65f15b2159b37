#include "app/converter.hpp"

#include "app/conversion.hpp"
#include "app/screens.hpp"
#include "app/variables.hpp"
#include "console/text_screen.hpp"
#include "core/errors.hpp"

namespace gainwise {

namespace {

// The menu's number for the end of the program.
constexpr int endProgramAnswer = 4;

// The answer picks by exact equality with a menu number; every other answer, 0 and fractions
// alike, converts voltages. Nothing when the answer ends the program.
const app::ConversionKind* chosenConversion() {
  if (app::choice == exactSingle(endProgramAnswer)) return nullptr;
  for (const app::ConversionKind& kind : app::conversionKinds) {
    if (app::choice == exactSingle(kind.menuAnswer)) return &kind;
  }
  return &app::conversionKinds.front();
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
