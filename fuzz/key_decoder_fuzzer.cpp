// The key decoder on any bytes, through the key stream that the POSIX machine reads its keys
// with: it never takes more than it has, and once the input is quiet long enough it completes
// every key begun, so no input can stall line entry. The same bytes arriving one at a time
// make progress too. Typed at a terminal, the keys held never pass the keyboard buffer (a
// marked paste is handed over whole), and no sequence or report can swallow a Ctrl-C: the
// break is always seen. The terminal's answers read among the keys as they come give, in
// pieces of any size, the keys and the settings the whole gives at once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/terminal/key_stream.hpp"
#include "platform/terminal/terminal_answers.hpp"

namespace {

using namespace gainwise::terminal;

struct Outcome {
  std::size_t keys = 0;
  bool breakArrived = false;
};

// Feeds the bytes in pieces of this size, each decoded at once and handed to the keyboard
// buffer, then decodes after the quiet. Keys are taken after each piece, or only at the end (a
// program busy elsewhere).
Outcome keysOf(std::span<const std::uint8_t> bytes, std::size_t piece,
               const KeyDecoderOptions& options, KeySource source, gainwise::Duration quiet,
               bool takeAtOnce) {
  KeyStream stream(options, source);
  gainwise::KeyboardBuffer buffer;
  Outcome outcome;
  const auto takeKeys = [&] {
    for (stream.passKeys(buffer); buffer.take(); stream.passKeys(buffer)) ++outcome.keys;
  };
  const bool typed = source == KeySource::keyboard;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    stream.add(bytes.subspan(at, std::min(piece, bytes.size() - at)));
    stream.decode(gainwise::Duration::zero());
    stream.passKeys(buffer);
    if (takeAtOnce) takeKeys();
  }
  stream.decode(quiet);
  stream.passKeys(buffer);
  takeKeys();
  // Quiet as long as what is begun may wait decides it.
  if (const auto patience = stream.patience(); patience && quiet >= *patience) std::abort();
  if (outcome.keys > bytes.size()) std::abort();  // every key takes a byte at least
  // A paste the terminal marks is handed over whole, a key at a time: typing alone is held.
  constexpr std::string_view pasteStart = "\x1b[200~";
  const bool pasted =
      std::search(bytes.begin(), bytes.end(), pasteStart.begin(), pasteStart.end()) != bytes.end();
  if (!takeAtOnce && typed && !pasted && outcome.keys > gainwise::KeyboardBuffer::capacity) {
    std::abort();
  }
  outcome.breakArrived = stream.takeBreakArrived();
  return outcome;
}

void checkAnswersInPieces(std::span<const std::uint8_t> bytes, std::size_t piece) {
  const AnswersRead whole = readAnswers(bytes, true);
  AnswerListener listener;
  std::vector<std::uint8_t> keys;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    listener.add(bytes.subspan(at, std::min(piece, bytes.size() - at)), keys);
  }
  listener.release(keys);
  if (listener.found() != whole.found || keys != whole.otherBytes ||
      listener.complete() != whole.complete) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the options, how quiet the input is, and how the keys are held.
  const std::uint8_t choice = data[0];
  KeyDecoderOptions options;
  options.encoding = (choice & 1) != 0 ? KeyEncoding::cp437 : KeyEncoding::utf8;
  options.lineFeedIsEnter = (choice & 2) != 0;
  options.escapeComesWithNextKey = (choice & 32) != 0;
  const gainwise::Duration quiet = (choice & 4) != 0 ? inputEnded : escapeTimeout;
  const KeySource source = (choice & 8) != 0 ? KeySource::keyboard : KeySource::script;
  const bool takeAtOnce = (choice & 16) == 0;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  const bool ctrlCTyped = std::find(rest.begin(), rest.end(), 0x03) != rest.end();
  for (const std::size_t piece : {rest.size() + 1, std::size_t{1}}) {
    const Outcome outcome = keysOf(rest, piece, options, source, quiet, takeAtOnce);
    const bool breakExpected = source == KeySource::keyboard && ctrlCTyped;
    if (outcome.breakArrived != breakExpected) std::abort();
    checkAnswersInPieces(rest, piece);
  }
  return 0;
}
