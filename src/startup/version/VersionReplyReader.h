#pragma once
// Reads the version service's reply. The reply is outside input: anything that does not fit
// the expected shape makes it unreadable (code -2 with the reason as its message), and
// addresses the client would open or connect to are checked before they are taken.
#include <string>
#include <string_view>

#include "startup/version/VersionInfo.h"

namespace CV {

class VersionReplyReader {
public:
    static constexpr std::size_t kMaxUrlLength = 2048;

    // Never throws. Unreadable: not one JSON object, a field of the wrong type or range, or a
    // version text that is not dotted numbers. Address fields that are not accepted URLs are
    // emptied with a warning; the rest of the reply stands.
    static VersionRequestInfo Read(std::string_view body, bool allowHttp);

    // An absolute https URL with a host (http too when allowed), no spaces or control bytes.
    static bool IsAcceptedUrl(std::string_view url, bool allowHttp);
    static bool IsValidPort(int port) { return port >= 1 && port <= 65535; }
};

}  // namespace CV
