/*
 * Turns catalog JSON into lists of bundle and asset entries, and those lists into a map of
 * locations that can be looked up by key. Parse hands failures back as text, while FromJson and
 * Read let the exception through. CreateLocator makes the bundle locations first, because
 * dependencies and assets are resolved against them by key, and passes the options of each entry
 * through ReadOptions. The option readers sit in one table shared by the whole process behind a
 * mutex, so a reader must be registered before CreateLocator runs to have an effect on that
 * catalog.
 */
#include "engine/content/ContentCatalogData.h"

#include <map>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "engine/content/ContentPaths.h"
#include "engine/content/RequestOptions.h"
#include "engine/core/JsonText.h"

namespace engine::content {

namespace {

using Json = nlohmann::json;

[[noreturn]] void Malformed(const std::string& what) { throw std::runtime_error("malformed catalog: " + what); }

// A missing key and an explicit null count as the same thing: an error if required, otherwise an
// empty string. An empty string that is present passes even when required.
std::string Text(const Json& j, const char* key, bool required) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) {
        if (required) Malformed(std::string("missing \"") + key + "\"");
        return {};
    }
    if (!it->is_string()) Malformed(std::string("\"") + key + "\" must be a text");
    return it->get<std::string>();
}

// An absent or null list gives an empty one, but a single element that is not a string rejects the
// whole catalog.
std::vector<std::string> Texts(const Json& j, const char* key) {
    std::vector<std::string> out;
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return out;
    if (!it->is_array()) Malformed(std::string("\"") + key + "\" must be a list");
    out.reserve(it->size());
    for (const auto& v : *it) {
        if (!v.is_string()) Malformed(std::string("\"") + key + "\" must hold texts");
        out.push_back(v.get<std::string>());
    }
    return out;
}

std::mutex s_ReaderMutex;
// The function-local static is built on first use, so registering from another file's static
// initialiser works. Callers hold s_ReaderMutex while they use the returned reference.
std::map<std::string, ContentCatalogData::OptionsReader>& Readers() {
    static std::map<std::string, ContentCatalogData::OptionsReader> s_Readers;
    return s_Readers;
}

}  // namespace

// Entries are appended to whatever the lists already hold; CleanData empties them first if the
// object is reused. A throw part way leaves the entries read so far in place.
void ContentCatalogData::Read(const Json& json) {
    if (!json.is_object()) Malformed("not a JSON object");
    m_LocatorId = Text(json, "m_LocatorId", false);
    if (auto it = json.find("bundles"); it != json.end() && !it->is_null()) {
        if (!it->is_array()) Malformed("\"bundles\" must be a list");
        bundles.reserve(it->size());
        for (const auto& b : *it) {
            if (!b.is_object()) Malformed("a bundle is not an object");
            BundleEntry e;
            e.key = Text(b, "key", true);
            e.internalId = Text(b, "internalId", true);
            e.provider = Text(b, "provider", true);
            e.dependencies = Texts(b, "dependencies");
            // Options that are not a JSON object are dropped without an error, leaving e.options
            // null.
            if (auto o = b.find("options"); o != b.end() && o->is_object()) e.options = *o;
            bundles.push_back(std::move(e));
        }
    }
    if (auto it = json.find("assets"); it != json.end() && !it->is_null()) {
        if (!it->is_array()) Malformed("\"assets\" must be a list");
        assets.reserve(it->size());
        for (const auto& a : *it) {
            if (!a.is_object()) Malformed("an asset is not an object");
            AssetEntry e;
            e.keys = Texts(a, "keys");
            // CreateLocator uses keys[0] as the asset's address without checking, so an empty list
            // has to be stopped here.
            if (e.keys.empty()) Malformed("an asset has no keys");
            e.labels = Texts(a, "labels");
            e.type = Text(a, "type", false);
            // The bundle is optional: an asset without one gets a location with no dependencies.
            e.bundle = Text(a, "bundle", false);
            e.provider = Text(a, "provider", true);
            if (auto o = a.find("options"); o != a.end() && o->is_object()) e.options = *o;
            assets.push_back(std::move(e));
        }
    }
}

void ContentCatalogData::Write(nlohmann::ordered_json& json) const {
    json["m_LocatorId"] = m_LocatorId;
    json["bundles"] = nlohmann::ordered_json::array();
    for (const auto& b : bundles) {
        nlohmann::ordered_json e;
        e["key"] = b.key;
        e["internalId"] = b.internalId;
        e["provider"] = b.provider;
        e["dependencies"] = b.dependencies;
        // The stored options and the output are different JSON types, so the value is converted by
        // dumping and parsing it again. Null options are written as {} for a bundle but left out
        // for an asset; Read accepts both.
        e["options"] = b.options.is_null() ? nlohmann::ordered_json::object() : nlohmann::ordered_json::parse(b.options.dump());
        json["bundles"].push_back(std::move(e));
    }
    json["assets"] = nlohmann::ordered_json::array();
    for (const auto& a : assets) {
        nlohmann::ordered_json e;
        e["keys"] = a.keys;
        e["labels"] = a.labels;
        e["type"] = a.type;
        e["bundle"] = a.bundle;
        e["provider"] = a.provider;
        if (!a.options.is_null()) e["options"] = nlohmann::ordered_json::parse(a.options.dump());
        json["assets"].push_back(std::move(e));
    }
}

nlohmann::ordered_json ContentCatalogData::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    Write(json);
    return json;
}

// Clears only what Read fills; location and localHash keep their values.
void ContentCatalogData::CleanData() {
    m_LocatorId.clear();
    bundles.clear();
    assets.clear();
}

std::shared_ptr<ContentCatalogData> ContentCatalogData::FromJson(const Json& json) {
    auto data = std::make_shared<ContentCatalogData>();
    data->Read(json);
    return data;
}

std::shared_ptr<ContentCatalogData> ContentCatalogData::Parse(std::string_view text, std::string& error) {
    std::string parseError;
    auto json = ParseJson(text, parseError);
    // ParseJson reports bad syntax through a discarded value, whereas structural faults arrive as
    // exceptions from Read. Both end as null plus a message, and error is left untouched on
    // success.
    if (json.is_discarded()) {
        error = "catalog is not valid JSON: " + parseError;
        return nullptr;
    }
    try {
        return FromJson(json);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

void ContentCatalogData::RegisterOptionsReader(const std::string& providerId, OptionsReader reader) {
    std::lock_guard lock(s_ReaderMutex);
    Readers()[providerId] = std::move(reader);
}

std::shared_ptr<const LocationData> ContentCatalogData::ReadOptions(const std::string& providerId, const Json& options, bool isBundle) {
    OptionsReader reader;
    {
        // The reader is copied out under the lock and called after it is released, so a reader
        // that registers another one does not deadlock on the mutex.
        std::lock_guard lock(s_ReaderMutex);
        if (auto it = Readers().find(providerId); it != Readers().end()) reader = it->second;
    }
    // A registered reader takes precedence even for bundles, and it sees {} in place of null.
    if (reader) return reader(options.is_null() ? Json::object() : options);
    if (isBundle) return AssetBundleRequestOptions::FromJson(options);
    return nullptr;
}

std::shared_ptr<ResourceLocationMap> ContentCatalogData::CreateLocator() const {
    // The count allows one key per bundle and two per asset: 3 bundles and 10 assets give 3 + 10 *
    // 2 = 23.
    auto map = std::make_shared<ResourceLocationMap>(m_LocatorId, bundles.size() + assets.size() * 2);
    std::unordered_map<std::string, std::shared_ptr<ResourceLocationBase>> bundleLocations;
    bundleLocations.reserve(bundles.size());
    for (const auto& b : bundles) {
        auto location = std::make_shared<ResourceLocationBase>(b.key, ExpandContentPath(b.internalId), b.provider, "bundle",
                                                               std::vector<ResourceLocationPtr>{}, ReadOptions(b.provider, b.options, true));
        // Bundle keys must be unique, since dependencies and assets refer to bundles by key alone.
        if (!bundleLocations.emplace(b.key, location).second) throw std::runtime_error("malformed catalog: bundle " + b.key + " is listed twice");
        map->Add(b.key, location);
    }
    // An asset depends on its bundle and on that bundle's dependencies, flattened.
    std::unordered_map<std::string, std::vector<ResourceLocationPtr>> assetDependencies;
    // A second pass, so that a bundle can depend on one listed after it. If A lists B and C, its
    // entry becomes A, B, C, with the bundle itself first. The lists of B and C are not followed,
    // so whatever they need must also be listed under A.
    for (const auto& b : bundles) {
        std::vector<ResourceLocationPtr> deps{bundleLocations[b.key]};
        for (const auto& d : b.dependencies) {
            auto it = bundleLocations.find(d);
            if (it == bundleLocations.end()) throw std::runtime_error("malformed catalog: bundle " + b.key + " depends on unknown " + d);
            deps.push_back(it->second);
        }
        assetDependencies.emplace(b.key, std::move(deps));
    }
    for (const auto& a : assets) {
        std::vector<ResourceLocationPtr> deps;
        if (!a.bundle.empty()) {
            auto it = assetDependencies.find(a.bundle);
            if (it == assetDependencies.end()) throw std::runtime_error("malformed catalog: asset " + a.keys[0] + " names unknown bundle " + a.bundle);
            // Copied rather than moved, because several assets can share one bundle.
            deps = it->second;
        }
        auto location = std::make_shared<ResourceLocationBase>(a.keys[0], a.keys[0], a.provider, a.type, std::move(deps),
                                                               ReadOptions(a.provider, a.options, false));
        // All keys and labels of an asset point to the same location object, so a label shared by
        // several assets is added once for each of them.
        for (const auto& k : a.keys) map->Add(k, location);
        for (const auto& l : a.labels) map->Add(l, location);
    }
    return map;
}

}  // namespace engine::content
