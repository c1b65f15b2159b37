#pragma once
// The seam between the program and the machine it runs on.
//
// Everything above platform/ sees the machine only through this interface: the PC display
// (a grid of character cells with attributes, and a cursor), the keyboard (keys as a character
// code and a scan code, and the break key), the tone output with its clock, and the end of the
// process. Each implementation is a machine, five in all: the POSIX machine (a terminal drawn
// on or printed to, or pipes: posix/), the Windows console and the Windows transcript for
// pipes and files (windows/), the web page (web/), and the in-memory machine the tests run on
// (memory_machine.hpp).

#include <cassert>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace gainwise {

// One character cell: a code page 437 code and a PC text attribute byte.
struct Cell {
  std::uint8_t code = 32;
  std::uint8_t attribute = 7;
  friend bool operator==(const Cell&, const Cell&) = default;
};

inline constexpr int screenRows = 25;
inline constexpr int screenColumns = 80;
// What a window too small for the whole screen shows in its place, before the window's size.
inline constexpr std::string_view windowTooSmallRequest =
    "Please make this window at least 80 x 25";

// Where the cell of a row and a column (from 1) stands among the cells of a screen this wide,
// row 1 first.
constexpr std::size_t cellIndex(int row, int column, int width = screenColumns) noexcept {
  return static_cast<std::size_t>((row - 1) * width + (column - 1));
}

// What the display shows at one moment: the cells row by row, and the cursor (rows and columns
// from 1) with its visibility and the top scan line of its shape in the 8-line cell.
struct ScreenView {
  // rows x width, row 1 first: the display's own memory, as the PC's was. It lasts the whole
  // run, so a machine may keep the span, but it changes as the program writes: a machine that
  // needs the picture as it was at this moment copies it.
  std::span<const Cell> cells;
  int width = screenColumns;
  int rows = screenRows;
  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorVisible = false;
  // 6: the two-line underline of overwrite mode; below 6: the lower half of the cell, insert
  // mode. The shape always ends on scan line 7.
  int cursorTopLine = 6;

  const Cell& at(int row, int column) const { return cells[cellIndex(row, column, width)]; }
};

// The screen as the program showed it last, in cells of its own (the display's memory goes on
// changing); a machine that needs only the view as it stands may keep the view alone.
struct KeptView {
  std::vector<Cell> cells;
  ScreenView view;

  void keep(const ScreenView& shown) {
    cells.assign(shown.cells.begin(), shown.cells.end());
    view = shown;
    view.cells = cells;
  }
};

// A key as the PC keyboard reports it (the scan codes are named in platform/pc_keys.hpp);
// extended keys have charCode 0.
struct KeyPress {
  std::uint8_t charCode = 0;
  std::uint8_t scanCode = 0;
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// What a wait at the keyboard brings: the next key, or the break (no key).
struct KeyOrBreak {
  std::optional<KeyPress> key;  // empty: the break key
  bool isBreak() const { return !key; }
};

// Time as the tone output and its waiting rule see it.
using Instant = std::chrono::nanoseconds;  // since an arbitrary start
using Duration = std::chrono::nanoseconds;

class Platform {
 public:
  Platform() = default;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;
  virtual ~Platform() = default;

  // --- Display ---
  // Mirror the screen now. Called before each wait for a key and at the end of the program.
  virtual void showScreen(const ScreenView& view) = 0;
  // Row 1 is about to scroll off the top and be lost.
  virtual void rowScrolledOff(std::span<const Cell> row) = 0;
  // The whole screen is about to be blanked; the view shows it as it was.
  virtual void screenCleared(const ScreenView& before) = 0;

  // --- Keyboard ---
  // Blocks until a key is typed or a break press is latched, and takes it. A latched break wins
  // over keys already waiting, which stay for the next call. Whatever the machine must attend
  // to while the program waits (a resized window, a suspension) it does in here. The keys
  // typed ahead and the break's latch are a KeyboardBuffer (platform/keyboard_buffer.hpp).
  virtual KeyOrBreak nextKey() = 0;
  // The break key, watched from start-up to the end: while watched, a press stops any tone at
  // once (as the PC's own handler did) and is latched; while not, a press is ignored.
  virtual void watchBreak(bool on) = 0;

  // --- Tones ---
  virtual Instant now() = 0;
  // False when a break press cut the sleep short; the press stays latched for the next
  // nextKey.
  [[nodiscard]] virtual bool sleepUntil(Instant when) = 0;
  virtual void startTone(int hertz, Duration length) = 0;
  virtual void stopTone() = 0;
  // Starts a tone once the one sounding until soundingUntil (if any) has run out, so that
  // tones never overlap or cut each other short, and sets soundingUntil to when the new one
  // runs out; empties it when a break press cut the wait short, and this tone goes with the
  // sound it stopped. Made of the calls above; a machine whose tones nobody hears may keep its
  // clock without them. (The caller's optional is updated in place: one returned by value goes
  // through memory a byte at a time.)
  virtual void startToneAfter(std::optional<Instant>& soundingUntil, int hertz, Duration length);
  // The keys that come next, while each is a typed character (printable ASCII) that the line
  // refuses, each with the tones of these lengths after it: where nothing is shown or heard
  // and the keys come straight from a script, the machine may take the whole run at once,
  // its tones' clock moved as those tones, one after the other from soundingUntil, would have
  // moved it. Returns how many keys it took; 0, the default, sends each the whole way.
  virtual std::size_t refuseCharacterRun(std::optional<Instant>& /*soundingUntil*/,
                                         std::span<const Duration> /*tones*/) {
    return 0;
  }

  // --- Process ---
  // The program has ended with this status: normalStatus, or failedStatus after an error or
  // the break (platform/exit_status.hpp).
  virtual void finish(int status) = 0;
};

// The one machine the program runs on. Installed once at start (or by each test); found
// inline, as every key asks for it several times.
namespace platformDetail {
inline Platform* installedMachine = nullptr;
}
inline void installPlatform(Platform* machine) {
  platformDetail::installedMachine = machine;
}
inline Platform& platform() {
  assert(platformDetail::installedMachine != nullptr &&
         "a machine is installed before the program runs");
  return *platformDetail::installedMachine;
}

}  // namespace gainwise
