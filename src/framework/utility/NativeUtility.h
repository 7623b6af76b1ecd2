#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace CV {

class NativeUtility {
public:
    // The bytes of a packaged file: on this host, a file under the application data
    // folder; nullopt when it is missing or the path would leave that folder.
    static std::optional<std::string> LoadAllBytes(std::string_view path);
};

}  // namespace CV
