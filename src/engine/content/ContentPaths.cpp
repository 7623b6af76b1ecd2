/*
 * Tells remote, file and plain ids apart and converts between ids and local paths. These are text
 * operations, apart from the application folders and the working directory that absolute paths are
 * built from.
 */
#include "engine/content/ContentPaths.h"

#include "engine/core/Application.h"

namespace engine::content {

namespace {
// The search resumes after the inserted text, so a replacement that contains the placeholder
// cannot loop forever.
void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
}
// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

std::string ExpandContentPath(std::string id) {
    if (id.find('{') == std::string::npos) return id;
    ReplaceAll(id, "{ContentPath}", Application::contentPath().string());
    ReplaceAll(id, "{PersistentPath}", Application::persistentDataPath().string());
    return id;
}

bool IsRemoteUrl(std::string_view id) { return StartsWithNoCase(id, "http://") || StartsWithNoCase(id, "https://"); }
bool IsFileUrl(std::string_view id) { return StartsWithNoCase(id, "file://"); }

std::filesystem::path LocalPathOf(std::string_view id) {
    if (!IsFileUrl(id)) return std::filesystem::path(id);
    std::string_view rest = id.substr(7);
    // "file://localhost/x" and "file:///x" both name /x.
    if (StartsWithNoCase(rest, "localhost/")) rest.remove_prefix(9);
    return std::filesystem::path(rest);
}

std::string FileUrlOf(const std::filesystem::path& path) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    // If the absolute path cannot be worked out, the path is used as given.
    return "file://" + (ec ? path : absolute).generic_string();
}

std::string_view FileNamePart(std::string_view id) {
    auto at = id.find_last_of("/\\");
    return at == std::string_view::npos ? id : id.substr(at + 1);
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length of 3 keeps the NUL in the set; a plain literal would end before it.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace engine::content
