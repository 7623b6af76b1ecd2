#pragma once
#include <filesystem>
#include <string>

#include "engine/core/Application.h"

namespace CV {

class PlatformUtility {
public:
    static std::string GetPlatformName();
    static std::string GetPlatformName(engine::RuntimePlatform platform);
};

// The device's identifier: a random UUID made once, never the machine's own id. It is kept
// beside the preference store, where the overlay-install wipe of the persistent data folder
// does not reach; an id an older build kept in the persistent folder is moved there once.
class SystemIdentifier {
public:
    static std::string deviceUniqueIdentifier();
    static constexpr const char* kFileName = "DeviceId";
    static std::filesystem::path StorePath();
    // Forgets the cached value (tests that change the persistent folder).
    static void ResetCache();
};

}  // namespace CV
