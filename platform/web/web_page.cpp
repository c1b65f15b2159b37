/*
 * Lends the session a machine that lives only for the call.
 */
#include "platform/web/web_page.hpp"

#include "platform/web/web_machine.hpp"

namespace gainwise::web {

int runOnThisPage(int (*session)(Platform& machine)) {
  WebMachine machine;
  return session(machine);
}

}  // namespace gainwise::web
