#pragma once
// The platform's runtime permissions. On this host a permission is granted when the host
// (or a test) says so; a request grants it only when requests are set to be granted.
#include <set>
#include <string>

namespace engine::device {

class Permissions {
public:
    static bool HasUserAuthorizedPermission(const std::string& permission);
    static void RequestUserPermission(const std::string& permission);

    // Host and test settings.
    static void SetGranted(const std::string& permission, bool granted);
    static void SetRequestsGranted(bool granted);
    static const std::multiset<std::string>& requests();
    static void Reset();
};

}  // namespace engine::device
