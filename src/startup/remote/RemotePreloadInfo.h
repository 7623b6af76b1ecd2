#pragma once
// The remote preload file list: the versions it belongs to, the folder that holds the files
// and the files with their sizes. File names are plain names or the entry is left out.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::Addressable {

struct RemoteFile {
    std::string ABName;
    std::int64_t Size = 0;
};

struct RemotePreloadInfo {
    std::string AppVersion;
    std::string ResVersion;
    std::string RemoteUrl;
    std::vector<RemoteFile> Files;

    // False with error for text that is not a JSON object; fields of a wrong type stay empty,
    // and entries with an unsafe name or a negative size are dropped (each logged).
    static bool FromJson(std::string_view text, RemotePreloadInfo& out, std::string& error);
};

}  // namespace Corvane::Addressable
