#pragma once
// Helpers the scripts and the client share.
#include <string>
#include <string_view>

namespace CV {

class HostraExtension {
public:
    // The MD5 of the text's bytes as 32 lower-case hex digits.
    static std::string GetMd5Hash(std::string_view input);
};

}  // namespace CV
