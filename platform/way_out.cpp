#include "platform/way_out.hpp"

#include <cstdio>
#include <cstring>
#include <exception>

#include "platform/exit_status.hpp"
#include "platform/session_end.hpp"

namespace gainwise {

int exitStatusOf(const std::function<int()>& session) {
  try {
    // The ending status is the exit status, so that a script can tell a failed run (a
    // run-time error, the break key) from a good one.
    return session();
  } catch (const InputEnded&) {
    return normalStatus;
  } catch (const OutputLost&) {
    return streamFailedStatus;
  } catch (const InputFailed& failure) {
    std::fprintf(stderr, "gainwise: %s: %s\n", failure.what, std::strerror(failure.error));
    return streamFailedStatus;
  } catch (const std::exception& fault) {
    std::fprintf(stderr, "gainwise: %s\n", fault.what());
  } catch (...) {
    std::fprintf(stderr, "gainwise: unexpected fault\n");
  }
  return internalFaultStatus;
}

}  // namespace gainwise
