// The key decoder on any bytes, through the key stream that the POSIX machine reads its keys
// with: it never takes more than it has, and once the input is quiet long enough it completes
// every key begun, so no input can stall line entry. The same bytes arriving one at a time
// make progress too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/posix/key_stream.hpp"

namespace {

using namespace gainwise::posix;

// Feeds the bytes in pieces of this size, each decoded at once, then decodes after the quiet.
std::size_t keysOf(std::span<const std::uint8_t> bytes, std::size_t piece,
                   const KeyDecoderOptions& options, gainwise::Duration quiet) {
  KeyStream stream(options);
  std::size_t keys = 0;
  const auto takeKeys = [&] {
    for (; stream.keyReady(); ++keys) stream.takeKey();
  };
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    stream.add(bytes.subspan(at, std::min(piece, bytes.size() - at)));
    stream.decode(gainwise::Duration::zero());
    takeKeys();
  }
  stream.decode(quiet);
  takeKeys();
  if (stream.keyBegun()) std::abort();    // quiet long enough completes every key
  if (keys > bytes.size()) std::abort();  // every key takes a byte at least
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the options and how quiet the input is.
  const std::uint8_t choice = data[0];
  KeyDecoderOptions options;
  options.encoding = (choice & 1) != 0 ? KeyEncoding::cp437 : KeyEncoding::utf8;
  options.lineFeedIsEnter = (choice & 2) != 0;
  const gainwise::Duration quiet = (choice & 4) != 0 ? inputEnded : escapeTimeout;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  keysOf(rest, rest.size() + 1, options, quiet);
  keysOf(rest, 1, options, quiet);
  return 0;
}
