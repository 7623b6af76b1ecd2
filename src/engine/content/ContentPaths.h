#pragma once
// Paths and URLs of content locations.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::content {

// "{ContentPath}" and "{PersistentPath}" replaced by the application's folders.
std::string ExpandContentPath(std::string id);
// http:// and https:// addresses.
bool IsRemoteUrl(std::string_view id);
bool IsFileUrl(std::string_view id);
// The local path of a file URL ("file:///a/b" gives "/a/b"), or the id itself.
std::filesystem::path LocalPathOf(std::string_view id);
// "file://" + the absolute path.
std::string FileUrlOf(const std::filesystem::path& path);
// Everything after the last '/' or '\\'.
std::string_view FileNamePart(std::string_view id);
// Not empty, not "." or "..", no separator or NUL.
bool IsPlainFileName(std::string_view name);

}  // namespace engine::content
