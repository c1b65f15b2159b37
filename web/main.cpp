// gainwise as a web page: the program on the page's machine.
#include "app/converter.hpp"
#include "platform/web/web_page.hpp"
#include "program/program.hpp"

int main() {
  using namespace gainwise;
  return web::runOnThisPage(
      [](Platform& machine) { return runProgram(machine, runConverterDialogue); });
}
