#include "startup/version/DeviceInfo.h"

#include "engine/device/SystemInfo.h"

namespace CV {

std::string DeviceInfo::deviceName() { return engine::device::SystemInfo::Get().deviceName; }

}  // namespace CV
