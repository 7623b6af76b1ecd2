/*
 * Holds the process-wide text container, constructed once by the first Instance call.
 */
#include "lua/helpers/StringContainer.h"

namespace CV::String {

StringContainer& StringContainer::Instance() {
    static StringContainer s_Instance;
    return s_Instance;
}

}  // namespace CV::String
