#include "startup/remote/RemotePreloadInfo.h"

#include <nlohmann/json.hpp>

#include "engine/content/ContentPaths.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonText.h"

namespace Corvane::Addressable {

using engine::Debug;
using engine::LogType;

namespace {

std::string StringField(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool ReadFile(const nlohmann::json& entry, RemoteFile& file) {
    if (!entry.is_object()) {
        Debug::LogError("Remote preload list: a file entry is not an object; left out");
        return false;
    }
    file.ABName = StringField(entry, "ABName");
    if (!engine::content::IsPlainFileName(file.ABName)) {
        Debug::LogFormat(LogType::Error, "Remote preload list: refused file name '{0}': not a plain file name", file.ABName);
        return false;
    }
    auto size = entry.find("Size");
    if (size != entry.end() && size->is_number_integer()) file.Size = size->get<std::int64_t>();
    if (file.Size < 0) {
        Debug::LogFormat(LogType::Error, "Remote preload list: refused file '{0}' of size {1}", file.ABName, file.Size);
        return false;
    }
    return true;
}

}  // namespace

bool RemotePreloadInfo::FromJson(std::string_view text, RemotePreloadInfo& out, std::string& error) {
    std::string parseError;
    auto j = engine::ParseJson(text, parseError);
    if (j.is_discarded() || !j.is_object()) {
        error = "the preload list is not a JSON object" + (parseError.empty() ? "" : ": " + parseError);
        return false;
    }
    RemotePreloadInfo info;
    info.AppVersion = StringField(j, "AppVersion");
    info.ResVersion = StringField(j, "ResVersion");
    info.RemoteUrl = StringField(j, "RemoteUrl");
    if (auto files = j.find("Files"); files != j.end() && files->is_array()) {
        for (const auto& entry : *files) {
            RemoteFile file;
            if (ReadFile(entry, file)) info.Files.push_back(std::move(file));
        }
    }
    out = std::move(info);
    return true;
}

}  // namespace Corvane::Addressable
