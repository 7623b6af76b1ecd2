#pragma once
// What both web image caches share: which addresses they fetch, and reading a cache file
// back without trusting its size.
#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/render/DownloadHandlerTexture.h"

namespace CV::images {

// Cache files and downloads are held to the texture download's cap.
constexpr std::size_t kMaxImageBytes = engine::web::DownloadHandlerTexture::kDefaultMaxBytes;

// Only http:// and https:// (any letter case in the scheme); a local or other scheme is refused.
bool IsWebUrl(std::string_view url);

// The whole file, when it exists, is not larger than kMaxImageBytes and reads completely.
bool ReadImageFile(const std::filesystem::path& path, std::vector<std::byte>& out);

}  // namespace CV::images
