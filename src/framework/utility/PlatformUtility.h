#pragma once
#include <string>

#include "engine/core/Application.h"

namespace CV {

class PlatformUtility {
public:
    static std::string GetPlatformName();
    static std::string GetPlatformName(engine::RuntimePlatform platform);
};

// The device's identifier: a random UUID made once and kept in the persistent data folder,
// never the machine's own id.
class SystemIdentifier {
public:
    static std::string deviceUniqueIdentifier();
    static constexpr const char* kFileName = "DeviceId";
    // Forgets the cached value (tests that change the persistent folder).
    static void ResetCache();
};

}  // namespace CV
