// The key decoder on any bytes: it never reads past them, never takes more than it has, and
// once the input is quiet it always makes progress, so no input can stall line entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/posix/key_decoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gainwise::posix;
  if (size == 0) return 0;
  // The first byte chooses the options and how quiet the input is.
  const std::uint8_t choice = data[0];
  KeyDecoderOptions options;
  options.encoding = (choice & 1) != 0 ? KeyEncoding::cp437 : KeyEncoding::utf8;
  options.lineFeedIsEnter = (choice & 2) != 0;
  const gainwise::Duration quiet = (choice & 4) != 0 ? inputEnded : escapeTimeout;
  std::span<const std::uint8_t> rest(data + 1, size - 1);
  while (!rest.empty()) {
    const DecodedKey decoded = decodeKey(rest, quiet, options);
    if (decoded.used == 0 || decoded.used > rest.size()) std::abort();
    rest = rest.subspan(decoded.used);
  }
  return 0;
}
