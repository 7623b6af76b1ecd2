#pragma once
// The device's user-visible name, as the version request reports it (from the device facts).
#include <string>

namespace CV {

class DeviceInfo {
public:
    static std::string deviceName();
};

}  // namespace CV
