#pragma once
// The device facts that go with crash reports. Read once on the main thread; captures on
// other threads read the copy.
#include <string>

namespace CV::Bugly {

struct CrashDeviceFacts {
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
};

// Seam: the device module has no system facts yet, so these come from a settable source.
CrashDeviceFacts ReadCrashDeviceFacts();
void SetCrashDeviceFacts(CrashDeviceFacts facts);

}  // namespace CV::Bugly
