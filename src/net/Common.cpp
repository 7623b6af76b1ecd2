#include "net/Common.h"

#include <algorithm>

#include "net/ThreadFunctions.h"

namespace Kestrune {

// A buffer must at least hold a header.
Common::Common(int maxMessageSize) : MaxMessageSize(std::max(maxMessageSize, ThreadFunctions::HEADER_LENGTH)) {}

}  // namespace Kestrune
