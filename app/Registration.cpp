#include "Registration.h"

#include "framework/FrameworkTypes.h"

namespace app {

void RegisterAllTypes() { CV::RegisterFrameworkTypes(); }

}  // namespace app
