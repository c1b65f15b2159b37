#include "platform/windows/transcript_machine.hpp"

namespace gainwise::windows {

bool TranscriptMachine::sleepUntil(Instant when) {
  lines_.transcript().skipWaitUntil(when);
  return true;
}

void TranscriptMachine::startToneAfter(std::optional<Instant>& soundingUntil, int /*hertz*/,
                                       Duration length) {
  lines_.transcript().startToneAfter(soundingUntil, length);
}

void TranscriptMachine::finish(int) {
  lines_.end();
}

}  // namespace gainwise::windows
