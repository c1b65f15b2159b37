#pragma once
// The bytes of an input stream as they arrive, for the scripts' input: one read of the
// operating system, which hands over what has come so far instead of waiting for a full block.
// A stream left non-blocking by whoever started the program is waited on until data or its end
// comes, as the screens wait for a key.

#include <cstddef>
#include <cstdio>
#include <span>

namespace gainwise {

struct StreamRead {
  std::size_t count = 0;  // the bytes read; 0 with no error: the end of the input
  int error = 0;          // the system's error number of a read that failed
};

// At least one byte, the end, or a failure: never nothing for the moment. The stream's own
// buffer is passed by: the caller reads the stream through here alone.
StreamRead readAvailable(std::FILE* stream, std::span<char> into);

}  // namespace gainwise
