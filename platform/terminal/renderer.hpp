#pragma once
// The screen onto a terminal: the bytes that make the terminal show a ScreenView, written as
// a difference to what it shows already. Pure: the caller writes the bytes.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "platform/terminal/glyphs.hpp"
#include "platform/terminal/terminal_answers.hpp"

namespace gainwise::terminal {

// What the terminal can do and how the program draws on it: the one account of the terminal,
// found at the start and read by the renderer as it is.
struct RenderStyle {
  GlyphSet glyphs = GlyphSet::utf8;
  bool colours = true;              // off with NO_COLOR
  bool linuxConsoleCursor = false;  // the Linux console sets its cursor shape its own way
  bool cursorShapes = true;         // the terminal takes the cursor-shape codes
  // The style that brings back the terminal's own cursor where it does not say which it shows.
  int cursorStyleUnknown = 0;
  // The terminal erases in the current colours (back-colour erase): a run of blanks may be
  // erased (ECH), and a run of one character repeated (REP), where that is shorter.
  bool erases = false;
  bool repeats = false;
  // The window is the screen's 80 x 25: an erase to the end of the screen touches no cell
  // beyond it. Known to the machine, which follows the window's size.
  bool screenFillsWindow = false;
};

// Inside a multiplexer (screen, tmux), whatever TERM says: every cell written, as one drops the
// repeat code (after a non-ASCII character, or always) and erased cells may not take the
// current colours; the cursor shapes, which both pass on to the terminal around them.
void adaptToMultiplexer(RenderStyle& style) noexcept;

enum class CursorShape { underline, block };

// What the terminal shows, as far as the program knows: each part empty while unknown, and
// anything unknown is drawn anew.
struct TerminalShadow {
  struct ShownCell {
    Cell cell;
    bool known = false;
  };
  std::array<ShownCell, screenRows * screenColumns> cells{};
  std::optional<CursorSpot> cursor;
  std::optional<std::uint8_t> attribute;  // the colours in force
  std::optional<bool> cursorVisible;
  std::optional<CursorShape> cursorShape;
};

// Autowrap off, cursor hidden, colours reset, the modes drawing relies on set whatever an
// earlier program left, the terminal cleared.
void appendTakeOver(std::string& out, TerminalShadow& shown);
// Draws what differs between the view and the shadow, then places and shapes the cursor.
void appendChanges(std::string& out, const ScreenView& view, TerminalShadow& shown,
                   const RenderStyle& style);
// With the cursor where the shell continues (spot): colours reset, the rest of the window
// erased in the terminal's own colours, the cursor shown in the style found, and the modes
// found put back (the common default where they could not be learned).
void appendHandBack(std::string& out, const RenderStyle& style, const FoundSettings& found = {},
                    CursorSpot spot = {});
// The cursor to the start of the row below the last row that shows something, so that what
// the shell prints next stands below the last screen. Returns that row.
int appendLeaveBelow(std::string& out, const TerminalShadow& shown);
// The whole view drawn anew in a window of this size, and the window beyond it erased. Every
// row is placed absolutely and nothing is cleared as a whole, so no terminal pushes a copy of
// the screen into its scrollback.
void appendRepaint(std::string& out, const ScreenView& view, TerminalShadow& shown,
                   const RenderStyle& style, int columns, int rows);
// The request for a larger window shown while the window is smaller than the screen, in the
// lines that fit it: broken between its phrases or words where it is narrow, in a shorter form
// where it has too few rows for the long one. Returns the rows it takes.
int appendTooSmall(std::string& out, TerminalShadow& shown, int columns, int rows);
// Those lines, each at most columns wide, at most rows of them.
std::vector<std::string> tooSmallLines(int columns, int rows);

// Cursor position: ESC [ row ; column H, short forms where they apply.
void appendCursorPosition(std::string& out, int row, int column);

}  // namespace gainwise::terminal
