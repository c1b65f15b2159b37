#pragma once
// The program on a web page: the page's machine for one run.

#include "platform/platform.hpp"

namespace gainwise::web {

// Runs the session on a machine made of this page; returns the ending status. The page shows
// the end below the last screen.
int runOnThisPage(int (*session)(Platform& machine));

}  // namespace gainwise::web
