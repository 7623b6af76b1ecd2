#include "startup/version/DeviceInfo.h"

#include <unistd.h>

namespace CV {

std::string DeviceInfo::deviceName() {
    if (s_DeviceName) return *s_DeviceName;
    char name[256] = {};
    if (gethostname(name, sizeof(name) - 1) != 0) return "";
    return name;
}

}  // namespace CV
