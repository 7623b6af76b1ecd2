#pragma once
// Bundles of images, atlases, clips and templates written at test time, with a catalog
// locator per bundle, for the loader and audio tests.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "ContentTestSupport.h"
#include "engine/content/Assets.h"
#include "engine/content/ContentCatalogData.h"
#include "engine/core/Application.h"

namespace startup_testing {

using BundleEntries = std::vector<std::tuple<std::string, std::string, std::string>>;

// A PCM WAV of that length (16-bit mono by default).
inline std::string Wav(double seconds, int rate = 8000, int channels = 1, int bits = 16) {
    auto le = [](std::string& out, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    const std::uint32_t block = static_cast<std::uint32_t>(channels * bits / 8);
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t data = frames * block;
    std::string out = "RIFF";
    le(out, 36 + data, 4);
    out += "WAVEfmt ";
    le(out, 16, 4);
    le(out, 1, 2);
    le(out, static_cast<std::uint32_t>(channels), 2);
    le(out, static_cast<std::uint32_t>(rate), 4);
    le(out, static_cast<std::uint32_t>(rate) * block, 4);
    le(out, block, 2);
    le(out, static_cast<std::uint32_t>(bits), 2);
    out += "data";
    le(out, data, 4);
    out += std::string(data, '\0');
    return out;
}

class AssetBundleFixture : public ContentFixture {
protected:
    // Writes the bundle and adds a locator that lists every entry under its name.
    void AddBundle(const std::string& name, const BundleEntries& assets) {
        testing_support::TestPlayer::WriteFile(engine::Application::contentPath() / (name + ".bundle"), BuildBundle(name, assets));
        nlohmann::json catalog = {{"m_LocatorId", name},
                                  {"bundles", {{{"key", name + ".bundle"}, {"internalId", "{ContentPath}/" + name + ".bundle"},
                                                {"provider", "engine.content.AssetBundleProvider"}, {"options", nlohmann::json::object()}}}},
                                  {"assets", nlohmann::json::array()}};
        for (const auto& [asset, type, bytes] : assets)
            catalog["assets"].push_back(
                {{"keys", {asset}}, {"type", type}, {"bundle", name + ".bundle"}, {"provider", "engine.content.BundledAssetProvider"}});
        engine::content::ContentCatalogData data;
        data.Read(catalog);
        engine::content::Content::AddResourceLocator(data.CreateLocator());
    }

    // References on the key's load besides the one this call takes (0: released).
    // The type must be the one the holder loaded with (loads are shared per type).
    template <typename T = void>
    int Refs(const std::string& key) {
        engine::content::ResourceType type;
        if constexpr (!std::is_void_v<T>) type = engine::content::ObjectResourceType<T>();
        auto handle = engine::content::Content::LoadAsset(key, type);
        for (int i = 0; i < 20 && !handle.IsDone(); ++i) m_Player.Step();
        int refs = handle.ReferenceCount() - 1;
        handle.Release();
        return refs;
    }

    template <typename Done>
    bool Frames(Done done, int frames = 20) {
        for (int i = 0; i < frames && !done(); ++i) m_Player.Step();
        return done();
    }
};

}  // namespace startup_testing
