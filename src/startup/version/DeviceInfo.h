#pragma once
// The device's user-visible name, as the version request reports it. The host's name unless
// the host (or a test) sets another.
#include <optional>
#include <string>

namespace CV {

class DeviceInfo {
public:
    static std::string deviceName();
    static void set_deviceName(std::optional<std::string> name) { s_DeviceName = std::move(name); }

private:
    static inline std::optional<std::string> s_DeviceName;
};

}  // namespace CV
