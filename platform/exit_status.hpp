#pragma once
// The exit statuses of the process, one for each way a run can end: the same whether the
// screens run, a script converts or the command line is refused, and on every machine.

namespace gainwise {

// A normal end; for a script, every result printed.
inline constexpr int normalStatus = 0;
// The output could not be written any more (a closed pipe, a full disk), or a script's input
// could not be read.
inline constexpr int streamFailedStatus = 1;
// A wrong argument, or a script's value that is not a number or is out of range, or a line of
// a script longer than the screen takes.
inline constexpr int refusedStatus = 2;
// A run-time error or the break: the ending status of a failed run.
inline constexpr int failedStatus = 3;
// A fault inside the program itself.
inline constexpr int internalFaultStatus = 70;

}  // namespace gainwise
