#pragma once
// The terminal's control bytes and the sequences the program sends it, each stated here once:
// the key decoder and the reader of the terminal's answers read the bytes, the renderer and the
// hand-back write the sequences.

#include <cstdint>
#include <string>
#include <string_view>

namespace gainwise::terminal {

namespace controlByte {
inline constexpr std::uint8_t ctrlC = 0x03;  // the break, where the terminal does not signal it
inline constexpr std::uint8_t bel = 0x07;    // the bell; also ends an operating system command
inline constexpr std::uint8_t backspace = 0x08;
inline constexpr std::uint8_t lineFeed = 0x0A;
inline constexpr std::uint8_t carriageReturn = 0x0D;
inline constexpr std::uint8_t esc = 0x1B;
}  // namespace controlByte

namespace sequence {
inline constexpr std::string_view csi = "\x1b[";  // opens a control sequence
inline constexpr std::string_view decPrivate = "\x1b[?";
inline constexpr std::string_view plainColours = "\x1b[0m";
inline constexpr std::string_view cursorHome = "\x1b[H";
inline constexpr std::string_view clearScreen = "\x1b[2J";
inline constexpr std::string_view eraseLineRest = "\x1b[K";
inline constexpr std::string_view eraseBelow = "\x1b[J";
inline constexpr std::string_view autowrapOff = "\x1b[?7l";
inline constexpr std::string_view cursorHidden = "\x1b[?25l";
inline constexpr std::string_view cursorShown = "\x1b[?25h";
inline constexpr std::string_view insertModeOn = "\x1b[4h";
inline constexpr std::string_view insertModeOff = "\x1b[4l";
inline constexpr std::string_view wholeScrollRegion = "\x1b[r";
inline constexpr std::string_view keypadApplication = "\x1b=";
inline constexpr std::string_view keypadNumeric = "\x1b>";
inline constexpr std::string_view deviceAttributesRequest = "\x1b[c";
inline constexpr std::string_view cursorStyleRequest = "\x1bP$q q\x1b\\";
inline constexpr std::string_view cursorStyleEnd = " q";  // after ESC [ and the style's number
// The Linux console's cursor sizes: the lower half, an underline, its own default.
inline constexpr std::string_view consoleBlockCursor = "\x1b[?4c";
inline constexpr std::string_view consoleUnderlineCursor = "\x1b[?2c";
inline constexpr std::string_view consoleDefaultCursor = "\x1b[?0c";
inline constexpr std::string_view lineEnd = "\r\n";  // autowrap off: the cursor to the next row
// CSI n X erases n cells from the cursor, which stays; CSI n b repeats the character before
// it n times. The terminfo entries' forms of the two, the only ones they are sent for.
inline constexpr char eraseCharactersEnd = 'X';
inline constexpr char repeatEnd = 'b';
inline constexpr std::string_view eraseCharactersEntry = "\x1b[%p1%dX";
inline constexpr std::string_view repeatEntry = "%p1%c\x1b[%p2%{1}%-%db";
}  // namespace sequence

// A number in decimal, as the parameters of a sequence and the program's own lines write it.
inline void appendNumber(std::string& out, int number) {
  if (number < 0) {
    out.push_back('-');
    number = -number;
  }
  if (number >= 10) appendNumber(out, number / 10);
  out.push_back(static_cast<char>('0' + number % 10));
}

}  // namespace gainwise::terminal
