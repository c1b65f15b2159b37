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

// The input cannot be read, or waited for, any more (a read error, a wait the system refuses):
// the session leaves with the reason, as a script whose stdin cannot be read does. what: the
// part that failed, as the report says it; error: the errno of the failed call.
struct InputFailed {
  const char* what;
  int error;
};

}  // namespace gainwise
