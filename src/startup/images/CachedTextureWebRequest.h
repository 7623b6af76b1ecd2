#pragma once
// Hands the texture of a web address to any number of callbacks: one download per address,
// kept in "CachedImages" under the persistent data folder and in memory for the run.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Hash128.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace NativeTexturePicker {

class CachedTextureWebRequest {
public:
    using Callback = std::function<void(engine::render::Texture2D*)>;

    class TextureCache {
    public:
        explicit TextureCache(std::string url);

        const std::string& Url() const { return m_Url; }
        const engine::Hash128& Hash() const { return m_Hash; }
        const std::vector<Callback>& Callbacks() const { return m_Callbacks; }
        // True while no load runs.
        bool IsDone() const { return m_IsDone; }
        engine::render::Texture2D* Texture() const { return m_Texture.Get(); }

        // Answers at once when the texture is loaded; otherwise waits for the load, starting it
        // when none runs.
        void Request(Callback callback);

        friend bool operator==(const TextureCache& a, const TextureCache& b) { return a.m_Hash == b.m_Hash; }

    private:
        friend class CachedTextureWebRequest;
        void Load();
        // Decodes the cache file; a file that is there but no picture is deleted.
        bool ReadCacheFile();
        void Complete();

        std::string m_Url;
        engine::Hash128 m_Hash;
        std::vector<Callback> m_Callbacks;
        bool m_IsDone = true;
        engine::ObjRef<engine::render::Texture2D> m_Texture;
        std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
    };

    // Main thread. A non-web address logs an error and calls back with none.
    static void GetTexture(const std::string& url, Callback callback);
    static std::filesystem::path GetCachePath(std::string_view url);
    static engine::Hash128 GetHash(std::string_view url);

    // Forgets every record and destroys the loaded textures (tests, shutdown).
    static void Reset();
    static const TextureCache* Find(const std::string& url);

private:
    static std::unordered_map<std::string, std::unique_ptr<TextureCache>>& Caches();
};

}  // namespace NativeTexturePicker

template <>
struct std::hash<NativeTexturePicker::CachedTextureWebRequest::TextureCache> {
    std::size_t operator()(const NativeTexturePicker::CachedTextureWebRequest::TextureCache& c) const noexcept {
        return std::hash<engine::Hash128>()(c.Hash());
    }
};
