/*
 * Checks addresses and reads cache files for the image caches, reporting each refusal or failure
 * as a plain false without logging.
 */
#include "startup/images/ImageCacheFiles.h"

#include <cctype>
#include <fstream>
#include <system_error>

namespace CV::images {

bool IsWebUrl(std::string_view url) {
    auto startsWith = [&](std::string_view scheme) {
        if (url.size() <= scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

bool ReadImageFile(const std::filesystem::path& path, std::vector<std::byte>& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    const auto size = std::filesystem::file_size(path, ec);
    // Checked before the resize, so an oversized file costs no memory.
    if (ec || size > kMaxImageBytes) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
    // False when the file shrank after it was measured; an empty file passes with no bytes.
    return static_cast<std::uint64_t>(in.gcount()) == size;
}

}  // namespace CV::images
