// cvpack build: everything is read and checked first, then the bundles, the catalog, its
// hash and the settings are written, each to a temporary file renamed into place.
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "cvpack/CvPack.h"
#include "engine/content/Bundle.h"
#include "engine/content/BundleFileIo.h"
#include "engine/content/BundleFormat.h"
#include "engine/content/BundleWriter.h"
#include "engine/core/Format.h"

namespace cvpack {

namespace {

using Json = nlohmann::ordered_json;
using engine::Format;

struct Output {
    std::filesystem::path path;
    std::vector<std::byte> bytes;
};

struct Context {
    std::filesystem::path manifestPath;
    std::filesystem::path baseDir;
    std::string error;

    bool Fail(std::string text) {
        error = Format("{0}: {1}", manifestPath.string(), text);
        return false;
    }
};

bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::string StringOr(const Json& object, const char* key, std::string fallback) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

bool ReadJsonFile(const std::filesystem::path& path, Json& out, std::string& error) {
    engine::content::BundleFileBytes bytes;
    if (!engine::content::ReadBundleFileBytes(path, bytes, error)) return false;
    const auto* text = reinterpret_cast<const char*>(bytes.data.get());
    out = Json::parse(text, text + bytes.size, nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        error = Format("{0}: not a JSON object", path.string());
        return false;
    }
    return true;
}

bool ReadStringList(Context& ctx, const Json& object, const char* key, const std::string& owner, std::vector<std::string>& out) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_array()) return ctx.Fail(Format("{0}: \"{1}\" must be a list of texts", owner, key));
    for (const auto& item : *it) {
        if (!item.is_string()) return ctx.Fail(Format("{0}: \"{1}\" must be a list of texts", owner, key));
        out.push_back(item.get<std::string>());
    }
    return true;
}

struct BundlePlan {
    std::string name;
    std::string key;
    Json source;
    Json catalogEntry;
    std::vector<Json> assetEntries;
    std::vector<std::byte> bytes;
};

bool PackBundle(Context& ctx, const Json& source, BundlePlan& plan, std::set<std::string>& addresses) {
    plan.name = StringOr(source, "name", "");
    if (!IsPlainFileName(plan.name)) return ctx.Fail(Format("bundle name '{0}' is not a plain file name", plan.name));
    plan.key = plan.name + std::string(engine::content::kBundleExtension);
    auto assets = source.find("assets");
    if (assets == source.end() || !assets->is_array()) return ctx.Fail(Format("bundle '{0}' has no \"assets\" list", plan.name));

    engine::content::BundleWriter writer(plan.name);
    for (const auto& asset : *assets) {
        if (!asset.is_object()) return ctx.Fail(Format("bundle '{0}': an asset is not an object", plan.name));
        std::string name = StringOr(asset, "name", "");
        std::string file = StringOr(asset, "file", "");
        std::string type = StringOr(asset, "type", "");
        if (file.empty()) return ctx.Fail(Format("bundle '{0}': asset '{1}' names no file", plan.name, name));
        engine::content::BundleFileBytes bytes;
        std::string readError;
        if (!engine::content::ReadBundleFileBytes(ctx.baseDir / file, bytes, readError)) return ctx.Fail(readError);
        if (!writer.Add(name, type, bytes.span(), readError)) return ctx.Fail(readError);
        // Sprite settings pass on into the bundle entry.
        for (const char* key : {"rect", "pivot", "border", "pixelsPerUnit"}) {
            auto it = asset.find(key);
            if (it == asset.end()) continue;
            std::vector<double> values;
            if (it->is_number()) values.push_back(it->get<double>());
            for (const auto& v : it->is_array() ? *it : Json::array()) {
                if (!v.is_number()) return ctx.Fail(Format("bundle '{0}': asset '{1}' field \"{2}\" must hold numbers", plan.name, name, key));
                values.push_back(v.get<double>());
            }
            if (values.empty()) return ctx.Fail(Format("bundle '{0}': asset '{1}' field \"{2}\" must hold numbers", plan.name, name, key));
            if (!writer.SetNumbers(key, std::move(values), readError)) return ctx.Fail(readError);
        }
        if (!addresses.insert(name).second) return ctx.Fail(Format("address '{0}' is used by two assets", name));

        std::vector<std::string> labels;
        if (!ReadStringList(ctx, asset, "labels", name, labels)) return false;
        Json entry;
        entry["keys"] = Json::array({name});
        entry["labels"] = labels;
        entry["type"] = type;
        entry["bundle"] = plan.key;
        entry["provider"] = StringOr(asset, "provider", kAssetProvider);
        plan.assetEntries.push_back(std::move(entry));
    }
    std::string buildError;
    if (!writer.Build(plan.bytes, buildError)) return ctx.Fail(buildError);
    // The written bytes must read back: the packer never ships a bundle the reader refuses.
    if (!engine::content::Bundle::FromMemory(plan.bytes, plan.key, buildError)) return ctx.Fail(buildError);
    plan.source = source;
    return true;
}

bool DescribeBundle(Context& ctx, BundlePlan& plan, const std::set<std::string>& keys) {
    std::vector<std::string> dependencies;
    if (!ReadStringList(ctx, plan.source, "dependencies", plan.name, dependencies)) return false;
    for (auto& dependency : dependencies) {
        if (!keys.count(dependency + std::string(engine::content::kBundleExtension))) {
            return ctx.Fail(Format("bundle '{0}' depends on '{1}', which the manifest does not build", plan.name, dependency));
        }
        dependency += engine::content::kBundleExtension;
    }
    Json options = Json::object();
    options["retryCount"] = 0;
    options["timeout"] = 0;
    options["priority"] = 0;
    if (auto extra = plan.source.find("options"); extra != plan.source.end()) {
        if (!extra->is_object()) return ctx.Fail(Format("bundle '{0}': \"options\" must be an object", plan.name));
        for (const auto& [k, v] : extra->items()) options[k] = v;
    }
    options["hash"] = Md5Hex(plan.bytes.data(), plan.bytes.size());
    options["crc"] = engine::content::BundleCrc32(plan.bytes);
    options["bundleSize"] = plan.bytes.size();
    options["bundleName"] = plan.name;

    Json& entry = plan.catalogEntry;
    entry["key"] = plan.key;
    entry["internalId"] = StringOr(plan.source, "internalId", kContentPathPrefix + plan.key);
    entry["provider"] = StringOr(plan.source, "provider", kBundleProvider);
    entry["dependencies"] = dependencies;
    entry["options"] = std::move(options);
    return true;
}

Json MakeSettings(const Json& manifest, const std::string& locatorId) {
    Json catalog;
    catalog["key"] = locatorId;
    catalog["internalId"] = std::string(kContentPathPrefix) + "catalog.json";
    catalog["provider"] = kCatalogProvider;
    catalog["dependencies"] = Json::array();
    std::string remote = StringOr(manifest, "remoteCatalogLoadPath", "");
    if (!remote.empty()) {
        while (!remote.empty() && remote.back() == '/') remote.pop_back();
        catalog["dependencies"].push_back({{"internalId", remote + "/catalog.hash"}, {"provider", kTextProvider}});
        catalog["dependencies"].push_back(
            {{"internalId", StringOr(manifest, "catalogCachePath", kDefaultCatalogCachePath)}, {"provider", kTextProvider}});
    }
    Json settings;
    settings["catalogs"] = Json::array({catalog});
    auto flag = [&](const char* key) {
        auto it = manifest.find(key);
        return it != manifest.end() && it->is_boolean() && it->get<bool>();
    };
    settings["disableCatalogUpdateOnStart"] = flag("disableCatalogUpdateOnStart");
    settings["isLocalCatalogInBundle"] = flag("isLocalCatalogInBundle");
    if (auto it = manifest.find("instanceProvider"); it != manifest.end() && it->is_object()) settings["instanceProvider"] = *it;
    return settings;
}

std::vector<std::byte> BytesOf(const std::string& text) {
    const auto* p = reinterpret_cast<const std::byte*>(text.data());
    return {p, p + text.size()};
}

bool CheckVersions(Context& ctx, const Json& manifest) {
    for (const char* key : {"locatorId", "playerVersion", "resVersion"}) {
        auto it = manifest.find(key);
        if (it == manifest.end() || !it->is_string()) return ctx.Fail(Format("\"{0}\" must be a text", key));
    }
    auto remote = manifest.find("useRemoteAsset");
    if (remote != manifest.end() && !remote->is_boolean()) return ctx.Fail("\"useRemoteAsset\" must be true or false");
    return true;
}

}  // namespace

bool Build(const std::filesystem::path& manifestPath, const std::filesystem::path& outDir, std::string& error,
           BuildReport* report) {
    Context ctx{manifestPath, manifestPath.parent_path(), {}};
    Json manifest;
    if (!ReadJsonFile(manifestPath, manifest, error)) return false;
    auto bundles = manifest.find("bundles");
    if (!CheckVersions(ctx, manifest) || ((bundles == manifest.end() || !bundles->is_array()) && !ctx.Fail("no \"bundles\" list"))) {
        error = ctx.error;
        return false;
    }

    std::vector<BundlePlan> plans(bundles->size());
    std::set<std::string> keys;
    std::set<std::string> addresses;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        if (!(*bundles)[i].is_object() || !PackBundle(ctx, (*bundles)[i], plans[i], addresses) ||
            (!keys.insert(plans[i].key).second && !ctx.Fail(Format("bundle '{0}' is listed twice", plans[i].name)))) {
            error = ctx.error.empty() ? Format("{0}: a bundle is not an object", manifestPath.string()) : ctx.error;
            return false;
        }
    }
    for (auto& plan : plans) {
        if (!DescribeBundle(ctx, plan, keys)) {
            error = ctx.error;
            return false;
        }
    }

    std::string locatorId = manifest["locatorId"].get<std::string>();
    Json catalog;
    catalog["m_LocatorId"] = locatorId;
    catalog["m_PlayerVersion"] = manifest["playerVersion"];
    catalog["m_ResVersion"] = manifest["resVersion"];
    catalog["m_UseRemoteAsset"] = manifest.value("useRemoteAsset", false);
    catalog["bundles"] = Json::array();
    catalog["assets"] = Json::array();
    for (auto& plan : plans) {
        catalog["bundles"].push_back(plan.catalogEntry);
        for (auto& asset : plan.assetEntries) catalog["assets"].push_back(std::move(asset));
    }
    std::string catalogText = catalog.dump(2);

    std::vector<Output> outputs;
    for (auto& plan : plans) outputs.push_back({outDir / plan.key, std::move(plan.bytes)});
    outputs.push_back({outDir / "catalog.json", BytesOf(catalogText)});
    outputs.push_back({outDir / "catalog.hash", BytesOf(Md5Hex(catalogText.data(), catalogText.size()))});
    outputs.push_back({outDir / "settings.json", BytesOf(MakeSettings(manifest, locatorId).dump(2))});

    for (const auto& output : outputs) {
        if (!engine::content::WriteFileAtomically(output.path, output.bytes, error)) return false;
        if (report) report->written.push_back(output.path);
    }
    if (report) {
        for (const auto& entry : catalog["bundles"]) {
            const auto& options = entry["options"];
            report->bundles.push_back({entry["key"].get<std::string>(), options["hash"].get<std::string>(),
                                       options["crc"].get<unsigned long>(), options["bundleSize"].get<unsigned long long>()});
        }
    }
    return true;
}

}  // namespace cvpack
