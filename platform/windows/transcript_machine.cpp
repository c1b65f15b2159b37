/*
 * Hands waits and tones to the transcript, whose clock now() reads, instead of sleeping or
 * sounding anything here.
 */
#include "platform/windows/transcript_machine.hpp"

#include "platform/waits_report.hpp"

namespace gainwise::windows {

bool TranscriptMachine::sleepUntil(Instant when) {
  lines_.transcript().skipWaitUntil(when);
  return true;
}

void TranscriptMachine::startToneAfter(std::optional<Instant>& soundingUntil, int /*hertz*/,
                                       Duration length) {
  lines_.transcript().startToneAfter(soundingUntil, length);
}

void TranscriptMachine::finish(int status) {
  // Goes first: if this write throws, no ending is reported.
  lines_.end();
  reportEnded(status);
}

}  // namespace gainwise::windows
