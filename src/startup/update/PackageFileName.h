#pragma once
// The file name an application package is saved under: the last segment of its address's
// path, without query or fragment. Outside input, so only a plain file name is usable.
#include <optional>
#include <string>
#include <string_view>

namespace CV {

// nullopt when the address has no path, or its last segment is empty, "." or "..", or
// holds a backslash or a NUL.
std::optional<std::string> PackageFileName(std::string_view url);

// A package hash: 32 hexadecimal digits, either case.
bool IsPackageHash(std::string_view hash);
// Equal hashes, ignoring the case of the digits.
bool SamePackageHash(std::string_view a, std::string_view b);

}  // namespace CV
