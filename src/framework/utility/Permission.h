#pragma once
#include <functional>
#include <string>

namespace CV {

class Permission {
public:
    enum class Kind : int { Camera = 1, Microphone = 2 };

    static std::string Translate(int kind);
    static bool HasUserAuthorizedPermission(int kind);
    // Asks the platform, waits one frame, then tells the callback (which may be empty).
    // Runs as a routine of the live GameManager.
    static void RequestUserPermission(int kind, std::function<void(bool)> callback);
};

}  // namespace CV
