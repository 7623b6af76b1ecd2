/*
 * Reads the runtime settings JSON and turns its catalog entries into locations that can be loaded.
 * Load reads the file and puts its path in front of any error from Parse; CatalogLocations later
 * builds one location per catalog, in file order. A malformed catalog list stops the parse, while
 * other missing or wrongly typed fields fall back to empty text or false.
 */
#include "engine/content/RuntimeSettings.h"

#include <nlohmann/json.hpp>

#include "engine/assets/AtomicFile.h"
#include "engine/content/ContentPaths.h"
#include "engine/content/RequestOptions.h"
#include "engine/core/JsonText.h"

namespace engine::content {

namespace {
std::string TextOf(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

bool RuntimeSettings::Load(const std::filesystem::path& file, RuntimeSettings& out, std::string& error) {
    std::string text;
    if (!ReadFile(file, text)) {
        error = "Unable to read runtime settings " + file.string();
        return false;
    }
    if (!Parse(text, out, error)) {
        error = "runtime settings " + file.string() + ": " + error;
        return false;
    }
    return true;
}

bool RuntimeSettings::Parse(std::string_view text, RuntimeSettings& out, std::string& error) {
    std::string parseError;
    auto j = ParseJson(text, parseError);
    if (j.is_discarded() || !j.is_object()) {
        error = parseError.empty() ? "not a JSON object" : parseError;
        return false;
    }
    // Clears anything left from an earlier parse. Text that is not a JSON object leaves out
    // untouched, but an error in the catalogs below leaves it partly filled.
    out = RuntimeSettings{};
    if (auto it = j.find("catalogs"); it != j.end()) {
        if (!it->is_array()) {
            error = "\"catalogs\" must be a list";
            return false;
        }
        for (const auto& c : *it) {
            // The id is the one required field, and an empty one counts as missing. Key and
            // provider may be empty.
            if (!c.is_object() || TextOf(c, "internalId").empty()) {
                error = "a catalog names no \"internalId\"";
                return false;
            }
            Catalog catalog{TextOf(c, "key"), TextOf(c, "internalId"), TextOf(c, "provider"), {}};
            if (auto d = c.find("dependencies"); d != c.end() && d->is_array())
                for (const auto& dep : *d)
                    if (dep.is_object()) catalog.dependencies.push_back({TextOf(dep, "internalId"), TextOf(dep, "provider")});
            out.catalogs.push_back(std::move(catalog));
        }
    }
    // Only a JSON true sets a flag; the string "true" or the number 1 reads as false.
    auto flag = [&](const char* key) {
        auto it = j.find(key);
        return it != j.end() && it->is_boolean() && it->get<bool>();
    };
    out.disableCatalogUpdateOnStart = flag("disableCatalogUpdateOnStart");
    out.isLocalCatalogInBundle = flag("isLocalCatalogInBundle");
    if (auto it = j.find("instanceProvider"); it != j.end() && it->is_object()) {
        out.instanceProviderType = TextOf(*it, "type");
        // The data is kept as text whatever its JSON type: a string is taken without its quotes,
        // and an object such as {"a":1} is stored as its JSON text.
        if (auto d = it->find("data"); d != it->end()) out.instanceProviderData = d->is_string() ? d->get<std::string>() : d->dump();
    }
    return true;
}

ResourceLocationPtr RuntimeSettings::MakeCatalogLocation(const Catalog& catalog) {
    std::vector<ResourceLocationPtr> deps;
    for (const auto& d : catalog.dependencies) {
        // Paths are expanded when the location is built, so the parsed settings keep the ids as
        // written. A dependency has no key of its own, and its expanded id serves as both.
        std::string id = ExpandContentPath(d.internalId);
        deps.push_back(std::make_shared<ResourceLocationBase>(id, id, d.provider, "text"));
    }
    std::string id = ExpandContentPath(catalog.internalId);
    // A catalog without a key goes by its expanded id. The attached options are the defaults: no
    // web time-out, and failures are not ignored.
    return std::make_shared<ResourceLocationBase>(catalog.key.empty() ? id : catalog.key, id, catalog.provider, "catalog",
                                                  std::move(deps), std::make_shared<ProviderLoadRequestOptions>());
}

std::vector<ResourceLocationPtr> RuntimeSettings::CatalogLocations() const {
    std::vector<ResourceLocationPtr> out;
    for (const auto& c : catalogs) out.push_back(MakeCatalogLocation(c));
    return out;
}

}  // namespace engine::content
