#pragma once
// The two ends of a session that come from a machine and pass every layer above it, which
// catch neither, up to where the machine was started (platform/way_out.hpp). Every destructor
// on the way runs, so the terminal or the console is handed back.

namespace gainwise {

// The input ended while nobody watched the break key: the session is over, a normal end.
struct InputEnded {};

// The output is gone (a closed pipe, a full disk, a hung-up terminal): the session leaves
// quietly.
struct OutputLost {};

}  // namespace gainwise
