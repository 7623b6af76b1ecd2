#include "startup/version/VersionReplyReader.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "framework/utility/VersionUtility.h"
#include "engine/core/JsonText.h"

namespace CV {

namespace {

using Json = nlohmann::json;

struct UnreadableReply : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const Json* Find(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

template <typename T>
void ReadInteger(const Json& object, const char* key, T& out) {
    const Json* value = Find(object, key);
    if (!value) return;
    if (value->is_number_unsigned()) {
        auto v = value->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
            throw UnreadableReply(std::string("field '") + key + "' is out of range");
        out = static_cast<T>(v);
        return;
    }
    if (!value->is_number_integer()) throw UnreadableReply(std::string("field '") + key + "' is not an integer");
    auto v = value->get<std::int64_t>();
    if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        v > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
        throw UnreadableReply(std::string("field '") + key + "' is out of range");
    out = static_cast<T>(v);
}

void ReadText(const Json& object, const char* key, std::string& out) {
    const Json* value = Find(object, key);
    if (!value) return;
    if (!value->is_string()) throw UnreadableReply(std::string("field '") + key + "' is not a string");
    out = value->get<std::string>();
}

// A version that ends up in paths and addresses: digits and dots only.
void ReadVersion(const Json& object, const char* key, std::string& out) {
    ReadText(object, key, out);
    if (!out.empty() && !VersionUtility::IsStrictVersion(out))
        throw UnreadableReply(std::string("field '") + key + "' is not a dotted version");
}

// Addresses the client would open: refused ones are dropped, not followed.
void ReadUrl(const Json& object, const char* key, std::string& out, bool allowHttp) {
    ReadText(object, key, out);
    if (out.empty() || VersionReplyReader::IsAcceptedUrl(out, allowHttp)) return;
    engine::Debug::LogFormat(engine::LogType::Warning, "version reply: '{0}' is not an accepted address and is ignored", key);
    out.clear();
}

VersionInfo ReadInfo(const Json& data, bool allowHttp) {
    if (!data.is_object()) throw UnreadableReply("field 'data' is not an object");
    VersionInfo info;
    // Only compared, part by part (a part that does not parse counts as 0), never put in a
    // path: "1.3.0-rc" is a version the rules can read.
    ReadText(data, "app_ver", info.app_ver);
    ReadVersion(data, "res_ver", info.res_ver);
    ReadInteger(data, "is_app_store", info.is_app_store);
    ReadUrl(data, "store_url", info.store_url, allowHttp);
    ReadUrl(data, "package_url", info.package_url, allowHttp);
    ReadInteger(data, "package_size", info.package_size);
    ReadText(data, "package_hash", info.package_hash);
    ReadInteger(data, "review", info.review);
    ReadInteger(data, "quality", info.quality);
    ReadText(data, "ip", info.ip);
    ReadText(data, "server_url", info.server_url);
    ReadInteger(data, "server_port", info.server_port);
    ReadUrl(data, "server_notice", info.server_notice, allowHttp);
    return info;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool VersionReplyReader::IsAcceptedUrl(std::string_view url, bool allowHttp) {
    if (url.size() > kMaxUrlLength) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    std::size_t schemeLength = 0;
    if (StartsWithNoCase(url, "https://")) {
        schemeLength = 8;
    } else if (allowHttp && StartsWithNoCase(url, "http://")) {
        schemeLength = 7;
    } else {
        return false;
    }
    std::string_view rest = url.substr(schemeLength);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // The host after any user part, before any port.
    std::string_view host = authority.substr(authority.rfind('@') == std::string_view::npos ? 0 : authority.rfind('@') + 1);
    if (host.empty() || host.front() == ':') return false;
    return true;
}

VersionRequestInfo VersionReplyReader::Read(std::string_view body, bool allowHttp) {
    VersionRequestInfo reply;
    try {
        Json root = engine::ParseJson(body);
        if (!root.is_object()) throw UnreadableReply("the reply is not a JSON object");
        ReadInteger(root, "code", reply.code);
        ReadText(root, "msg", reply.msg);
        ReadInteger(root, "time", reply.time);
        if (const Json* data = Find(root, "data")) reply.data = ReadInfo(*data, allowHttp);
    } catch (const std::exception& e) {
        reply = VersionRequestInfo{};
        reply.code = VersionRequestInfo::kUnreadable;
        reply.msg = e.what();
    }
    return reply;
}

}  // namespace CV
