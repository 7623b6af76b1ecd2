#pragma once
// The device facts the outside services report (crash extras, analytics). Callers on other
// threads read a copy.
#include <string>

namespace CV {

struct ServiceDeviceFacts {
    std::string deviceModel;
    std::string deviceName;
    std::string deviceType;
    int graphicsDeviceID = 0;
    std::string graphicsDeviceName;
    std::string graphicsDeviceVendor;
    std::string graphicsDeviceVersion;
    int graphicsDeviceVendorID = 0;
    int systemMemorySize = 0;
    int graphicsMemorySize = 0;
    std::string processorType;
};

// Seam: the device module has no system facts yet, so these come from a settable source.
ServiceDeviceFacts ReadServiceDeviceFacts();
void SetServiceDeviceFacts(ServiceDeviceFacts facts);

}  // namespace CV
