#pragma once
// The way out of a session, the same on every machine that runs in a process: the status the
// session ends with, or the status of each end that unwound it.

#include <functional>

namespace gainwise {

// Runs the session (which makes its machine, so that the machine is gone before this returns)
// and gives the exit status: the session's own; a normal end where its input ended
// (InputEnded); a failed stream where its output was lost (OutputLost), or where its input
// failed (InputFailed, the reason said on stderr); an internal fault, said on stderr, for
// anything else thrown.
int exitStatusOf(const std::function<int()>& session);

}  // namespace gainwise
