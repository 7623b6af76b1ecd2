#pragma once
#include "Options.h"

namespace app {

// Boots the client on a content folder and runs frames until the scripts quit or the frame
// budget ends; returns the exit status.
int RunClient(const Options& options);

}  // namespace app
