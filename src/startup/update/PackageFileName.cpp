#include "startup/update/PackageFileName.h"

#include <algorithm>
#include <cctype>

#include "framework/utility/PathUtility.h"

namespace CV {

namespace {
constexpr std::size_t kMd5HexDigits = 32;

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
}  // namespace

std::optional<std::string> PackageFileName(std::string_view url) {
    url = url.substr(0, url.find_first_of("?#"));
    // Past "scheme://authority" only the path is left; an address without a scheme is all path.
    if (auto scheme = url.find("://"); scheme != std::string_view::npos) {
        url.remove_prefix(scheme + 3);
        auto path = url.find('/');
        if (path == std::string_view::npos) return std::nullopt;
        url.remove_prefix(path);
    }
    auto slash = url.rfind('/');
    std::string_view name = slash == std::string_view::npos ? url : url.substr(slash + 1);
    if (!PathUtility::IsPlainFileName(name)) return std::nullopt;
    return std::string(name);
}

bool IsPackageHash(std::string_view hash) {
    return hash.size() == kMd5HexDigits &&
           std::all_of(hash.begin(), hash.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

bool SamePackageHash(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

}  // namespace CV
