// Writes, as JSON, what the web page must show for each case of the browser tests: the keys,
// as a browser presses them and as the PC reports them, and the screen, cursor, ending status
// and tones of the same keys on the in-memory machine, the machine on which the converter's
// golden screens are checked.
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/converter.hpp"
#include "platform/cp437.hpp"
#include "platform/memory_machine.hpp"
#include "platform/pc_keys.hpp"
#include "program/program.hpp"

namespace gainwise {
namespace {

// One step of a case: text typed key by key, one key (its browser name, with modifiers
// joined by "+"), or the break key.
struct Step {
  enum class Kind { text, key, breakKey } kind;
  std::string_view browser;
  KeyPress pc{};
};

Step text(std::string_view typed) {
  return {Step::Kind::text, typed};
}
Step key(std::string_view browser, KeyPress pc) {
  return {Step::Kind::key, browser, pc};
}
Step extended(std::string_view browser, std::uint8_t scanCode) {
  return key(browser, {0, scanCode});
}
Step breakKey(std::string_view browser) {
  return {Step::Kind::breakKey, browser};
}
const Step enter = key("Enter", {13, scan::enter});

struct Case {
  std::string_view name;
  std::vector<Step> steps;
  bool ends = false;  // the keys end the program; otherwise it waits for more
};

// The keys of the PC's line editor as the browser names them, at the menu's question, and the
// runs that end.
std::vector<Case> cases() {
  const Step left = extended("ArrowLeft", scan::left);
  return {
      {"title", {}},
      {"notice", {enter}},
      {"menu", {enter, enter}},
      {"voltage 10 and 1", {enter, enter, text("1"), enter, text("10"), enter, text("1"), enter}},
      {"closing", {enter, enter, text("4"), enter, text("bye"), enter}, true},
      {"fault: first value 0",
       {enter, enter, text("1"), enter, text("10"), enter, text("0"), enter},
       true},
      {"break at the menu", {enter, enter, text("12"), breakKey("Control+Pause")}, true},
      {"Ctrl-C at the menu", {enter, enter, text("12"), breakKey("Control+c")}, true},
      {"overwrite, insert",
       {enter, enter, text("abc"), left, left, text("X"), extended("ArrowRight", scan::right),
        extended("Insert", scan::insert), text("Y")}},
      {"backspace, delete, end",
       {enter, enter, text("abcdef"), left, left, key("Backspace", {8, scan::backspace}),
        extended("Delete", scan::del), extended("End", scan::end), text("g"), left, left,
        key("Control+Backspace", {127, scan::backspace})}},
      {"erase to the end, erase the line",
       {enter, enter, text("abcd"), left, left, extended("Control+End", scan::ctrlEnd), text("!"),
        key("Escape", {27, scan::escape}), text("xyz"), left, key("Control+e", {5, 0x12})}},
      {"keys without a meaning beep",
       {enter, enter, text("ab"), extended("ArrowUp", scan::up), extended("ArrowDown", scan::down),
        extended("Home", scan::home), extended("Control+Home", scan::ctrlHome),
        extended("Control+ArrowLeft", scan::ctrlLeft),
        extended("Control+ArrowRight", scan::ctrlRight), extended("PageUp", scan::pageUp),
        extended("F1", scan::f1), extended("F10", scan::f10), extended("Alt+a", 0x1E), text("c")}},
      {"control codes and tab",
       {enter, enter, text("a"), extended("Control+PageDown", scan::ctrlPageDown),
        key("Control+a", {1, 0x1E}), key("Control+d", {4, 0x20}), key("Tab", {9, scan::tab}),
        text("b"), key("Control+g", {7, 0x22})}},
  };
}

// Plays the steps, and keeps the display as it was when the program first waited with the
// script used up (after which the script's end breaks the program, as the page never does).
class ReferenceMachine final : public MemoryMachine {
 public:
  std::optional<ScreenView> waiting;
  std::vector<Cell> waitingCells;

  void waitingPastScript() override {
    if (!waiting) {
      waitingCells = shownCells();
      waiting = shownView();
      waiting->cells = waitingCells;
    }
  }
};

void writeString(std::ostream& out, std::string_view text) {
  out << '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out << '\\' << c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      constexpr std::string_view hex = "0123456789abcdef";
      out << "\\u00" << hex[static_cast<unsigned char>(c) >> 4] << hex[c & 0xF];
    } else {
      out << c;
    }
  }
  out << '"';
}

void writeSteps(std::ostream& out, const std::vector<Step>& steps) {
  out << "[";
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    out << (i == 0 ? "" : ", ") << '{'
        << (step.kind == Step::Kind::text ? "\"text\": " : "\"press\": ");
    writeString(out, step.browser);
    out << '}';
  }
  out << "]";
}

void writeScreen(std::ostream& out, const ScreenView& view) {
  out << "{\"rows\": [";
  for (int row = 0; row < view.rows; ++row) {
    std::string text;
    for (int column = 0; column < view.width; ++column) {
      appendUtf8(text, cp437ToUnicode(
                           view.cells[static_cast<std::size_t>(row * view.width + column)].code));
    }
    out << (row == 0 ? "\n    " : ",\n    ");
    writeString(out, text);
  }
  out << "],\n   \"attributes\": [";
  for (int row = 0; row < view.rows; ++row) {
    out << (row == 0 ? "\n    [" : ",\n    [");
    for (int column = 0; column < view.width; ++column) {
      out << (column == 0 ? "" : ",")
          << int{view.cells[static_cast<std::size_t>(row * view.width + column)].attribute};
    }
    out << ']';
  }
  out << "],\n   \"cursor\": {\"row\": " << view.cursorRow << ", \"column\": " << view.cursorColumn
      << ", \"visible\": " << (view.cursorVisible ? "true" : "false")
      << ", \"topLine\": " << view.cursorTopLine << "}}";
}

void writeTones(std::ostream& out, const std::vector<ToneRecord>& tones) {
  out << "[";
  for (std::size_t i = 0; i < tones.size(); ++i) {
    const ToneRecord& tone = tones[i];
    out << (i == 0 ? "" : ", ") << "{\"hertz\": " << tone.hertz
        << ", \"seconds\": " << std::chrono::duration<double>(tone.length).count()
        << ", \"start\": " << std::chrono::duration<double>(tone.start).count() << "}";
  }
  out << "]";
}

void writeCase(std::ostream& out, const Case& c) {
  ReferenceMachine machine;
  for (const Step& step : c.steps) {
    switch (step.kind) {
      case Step::Kind::text:
        machine.typeText(step.browser);
        break;
      case Step::Kind::key:
        machine.pressKey(step.pc);
        break;
      case Step::Kind::breakKey:
        machine.pressBreak();
        break;
    }
  }
  const int status = runProgram(machine, runConverterDialogue);
  const bool ended = c.ends;
  if (!ended && !machine.waiting) throw std::runtime_error("the program never waited");
  out << "  {\"name\": ";
  writeString(out, c.name);
  out << ",\n   \"steps\": ";
  writeSteps(out, c.steps);
  out << ",\n   \"ended\": " << (ended ? "true" : "false");
  if (ended) out << ", \"status\": " << status;
  out << ",\n   \"screen\": ";
  writeScreen(out, ended ? machine.shownView() : *machine.waiting);
  out << ",\n   \"tones\": ";
  writeTones(out, machine.tones());
  out << "}";
}

}  // namespace
}  // namespace gainwise

int main() {
  const auto all = gainwise::cases();
  std::cout << "[\n";
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (i > 0) std::cout << ",\n";
    gainwise::writeCase(std::cout, all[i]);
  }
  std::cout << "\n]\n";
}
