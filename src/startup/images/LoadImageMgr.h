#pragma once
// Web pictures for UI images: kept in memory for the run and as PNG files in "pics" under
// the persistent data folder, named by the MD5 of the address.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Texture.h"

namespace engine::ui {
class Image;
class RawImage;
}  // namespace engine::ui

namespace CV {

class LoadImageMgr {
public:
    using LoadEnd = std::function<void(engine::render::Texture2D*)>;
    using DownloadEnd = std::function<void(bool, engine::render::Texture2D*)>;

    static LoadImageMgr& instance();
    // Forgets the pictures of the run and destroys their textures (tests, shutdown).
    static void Reset();

    const std::unordered_map<std::string, engine::ObjRef<engine::render::Texture2D>>& imageDic() const { return m_ImageDic; }
    void set_DefaultTexture(engine::render::Texture2D* texture) { m_DefaultTexture = texture; }

    // Ends once loadEnd has been called: at once from memory, else after the cache file or
    // the download. A failure or a non-web address gives the default texture.
    engine::Routine LoadImage(std::string url, LoadEnd loadEnd);
    std::filesystem::path GetFilePath(std::string_view url);
    // The cache folder, made when missing.
    std::filesystem::path GetLocalPath();
    // The texture as PNG, written through a temporary file; failures are logged.
    void Save2LocalPath(std::string_view url, engine::render::Texture2D* texture);
    // A GET of the address into a new texture (ARGB32, no mipmaps, linear).
    engine::Routine DownloadImage(std::string url, DownloadEnd downloadEnd);

private:
    engine::render::Texture2D* ReadCacheFile(const std::string& url);
    engine::render::Texture2D* Remember(const std::string& url, engine::render::Texture2D* texture);

    std::unordered_map<std::string, engine::ObjRef<engine::render::Texture2D>> m_ImageDic;
    engine::ObjRef<engine::render::Texture2D> m_DefaultTexture;
};

// The scene's face of the loader. The one that woke last is the UI manager's
// loadImageHelper.
class LoadImageHelper : public engine::Behaviour {
public:
    std::string defaultUrl;

    static LoadImageHelper* registered() { return s_Registered.Get(); }

    void LoadRawImage(engine::ui::RawImage* rawImage, const std::string& url);
    void LoadImage(engine::ui::Image* image, const std::string& url);
    const char* GetTypeName() const override { return "CV.LoadImageHelper"; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // One sprite per texture shown in images, destroyed with the helper.
    std::unordered_map<std::int64_t, engine::ObjRef<engine::render::Sprite>> m_Sprites;
    static inline engine::ObjRef<LoadImageHelper> s_Registered;
};

}  // namespace CV
