// The peer of the renderer's byte counts: the same screens drawn by ncurses through terminfo,
// each cell with its glyph and colours, the cursor placed and shown or hidden, one refresh a
// screen. Prints the bytes of the whole session's screens and of each edit key's screen, as
//   session BYTES
//   key NAME BYTES
//   ncurses_screens [TERM]   (default xterm-256color)
#include <curses.h>
#include <sys/stat.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/session_screens.hpp"
#include "platform/cp437.hpp"

namespace {

using namespace gainwise;

// PC colour numbers in ANSI order, as the renderer sends them.
constexpr std::array<short, 8> ansiOfPcColour = {0, 4, 2, 6, 1, 5, 3, 7};

class CursesScreen {
 public:
  explicit CursesScreen(const char* term) {
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    output_ = std::tmpfile();
    input_ = std::fopen("/dev/null", "r");
    screen_ = newterm(term, output_, input_);
    if (screen_ == nullptr) {
      std::fprintf(stderr, "ncurses_screens: no terminal %s\n", term);
      std::exit(1);
    }
    start_color();
    // One pair for each foreground (16) and background (8).
    for (std::size_t background = 0; background < 8; ++background) {
      for (std::size_t foreground = 0; foreground < 16; ++foreground) {
        const auto fore =
            static_cast<short>(ansiOfPcColour[foreground & 7] + static_cast<int>(foreground & 8));
        init_pair(pairOf(static_cast<int>(foreground), static_cast<int>(background)), fore,
                  ansiOfPcColour[background]);
      }
    }
    refresh();  // the take-over, not counted
    sentSoFar();
  }
  ~CursesScreen() {
    endwin();
    delscreen(screen_);
    std::fclose(output_);
    std::fclose(input_);
  }
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;

  // The bytes ncurses sends to show the view, from what it showed before.
  long draw(const ScreenView& view) {
    for (int row = 1; row <= view.rows && row <= LINES; ++row) {
      for (int column = 1; column <= view.width && column <= COLS; ++column) {
        const Cell cell = view.at(row, column);
        const wchar_t glyph[2] = {static_cast<wchar_t>(cp437ToUnicode(cell.code)), 0};
        cchar_t wide{};
        const attr_t blink = (cell.attribute & 0x80) != 0 ? A_BLINK : A_NORMAL;
        setcchar(&wide, glyph, blink, pairOf(cell.attribute & 0x0F, (cell.attribute >> 4) & 7),
                 nullptr);
        mvadd_wch(row - 1, column - 1, &wide);
      }
    }
    curs_set(view.cursorVisible ? 1 : 0);
    move(view.cursorRow - 1, view.cursorColumn - 1);
    refresh();
    return sentSoFar();
  }

 private:
  static short pairOf(int foreground, int background) {
    return static_cast<short>(1 + background * 16 + foreground);
  }
  long sentSoFar() {
    std::fflush(output_);
    struct stat status {};
    fstat(fileno(output_), &status);
    const long sent = static_cast<long>(status.st_size) - counted_;
    counted_ = static_cast<long>(status.st_size);
    return sent;
  }

  std::FILE* output_ = nullptr;
  std::FILE* input_ = nullptr;
  SCREEN* screen_ = nullptr;
  long counted_ = 0;
};

// The whole session's bytes, and those of the menu's redraws.
long sessionBytes(const char* term, std::array<long, bench::menuRedraws.size()>& menus) {
  bench::SessionScreens session;
  session.typeText(bench::wholeSessionKeys);
  runProgram(session, runConverterDialogue);
  CursesScreen screen(term);
  long total = 0;
  for (std::size_t i = 0; i < session.views.size(); ++i) {
    const long sent = screen.draw(session.view(i));
    total += sent;
    for (std::size_t menu = 0; menu < menus.size(); ++menu) {
      if (bench::menuRedraws[menu] == i) menus[menu] = sent;
    }
  }
  return total;
}

long editKeyBytes(const char* term, const bench::EditKey& edit) {
  bench::SessionScreens session;
  bench::runEditKey(session, edit);
  CursesScreen screen(term);
  long last = 0;
  for (std::size_t i = 0; i + 1 < session.views.size(); ++i) last = screen.draw(session.view(i));
  return last;
}

}  // namespace

int main(int argc, char** argv) {
  const char* term = argc > 1 ? argv[1] : "xterm-256color";
  std::setlocale(LC_ALL, "C.UTF-8");
  std::array<long, bench::menuRedraws.size()> menus{};
  std::printf("session %ld\n", sessionBytes(term, menus));
  for (std::size_t menu = 0; menu < menus.size(); ++menu) {
    std::printf("menu %zu %ld\n", menu + 1, menus[menu]);
  }
  for (const bench::EditKey& edit : bench::editKeys()) {
    std::printf("key %s %ld\n", edit.name, editKeyBytes(term, edit));
  }
  return 0;
}
