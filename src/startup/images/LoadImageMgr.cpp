/*
 * Loads web pictures for UI widgets through three stages: the memory map, the PNG file on disk and
 * a download. LoadImage walks these stages and calls loadEnd once with the picture or the default
 * texture. Textures from disk and network pass through Remember, which leaves one live texture per
 * address, and a downloaded one is then saved for later runs. LoadImageHelper runs these routines
 * as its own coroutines and puts the results into widgets, adding a sprite where an Image needs
 * one.
 */
#include "startup/images/LoadImageMgr.h"

#include <exception>
#include <memory>
#include <system_error>

#include "engine/assets/AtomicFile.h"
#include "engine/core/Debug.h"
#include "engine/render/DownloadHandlerTexture.h"
#include "engine/ui/Image.h"
#include "engine/web/WebRequest.h"
#include "framework/utility/PathUtility.h"
#include "lua/helpers/HostraExtension.h"
#include "startup/images/ImageCacheFiles.h"

namespace CV {

using engine::Debug;
using engine::LogType;
using engine::render::Texture2D;

namespace {

// Serves both callback types. Exceptions are logged and stop here, so a failing callback does not
// break off the routine that called it.
template <typename F, typename... A>
void Guarded(const F& callback, const std::string& url, A... args) {
    if (!callback) return;
    try {
        callback(args...);
    } catch (const std::exception& e) {
        Debug::LogFormat(LogType::Error, "LoadImageMgr: a callback for {0} failed: {1}", url, e.what());
    } catch (...) {
        Debug::LogFormat(LogType::Error, "LoadImageMgr: a callback for {0} failed", url);
    }
}

}  // namespace

LoadImageMgr& LoadImageMgr::instance() {
    static LoadImageMgr s_Instance;
    return s_Instance;
}

void LoadImageMgr::Reset() {
    LoadImageMgr& mgr = instance();
    for (auto& [url, texture] : mgr.m_ImageDic) engine::Object::DestroyImmediate(texture.Get());
    mgr.m_ImageDic.clear();
    // Only the reference is dropped: the default texture was handed in from outside and is not
    // destroyed here.
    mgr.m_DefaultTexture = nullptr;
}

std::filesystem::path LoadImageMgr::GetLocalPath() {
    std::filesystem::path folder = PathUtility::GetPersistentDataPath("pics");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A failure is only logged and the path is returned all the same, so a later write reports its
    // own error.
    if (ec) Debug::LogFormat(LogType::Error, "LoadImageMgr: cannot make {0}: {1}", folder.string(), ec.message());
    return folder;
}

std::filesystem::path LoadImageMgr::GetFilePath(std::string_view url) {
    return GetLocalPath() / (HostraExtension::GetMd5Hash(url) + ".png");
}

// Takes over the texture and may destroy it, so callers must go on with the returned pointer.
// Example: two loads of one address both miss the memory map and download; the second to finish
// loses its copy and gets the first one's texture.
Texture2D* LoadImageMgr::Remember(const std::string& url, Texture2D* texture) {
    auto& slot = m_ImageDic[url];
    if (Texture2D* known = slot.Get(); known && known != texture) {
        // Two loads of one address overlapped: keep the first picture, drop the copy.
        engine::Object::DestroyImmediate(texture);
        return known;
    }
    slot = texture;
    return texture;
}

Texture2D* LoadImageMgr::ReadCacheFile(const std::string& url) {
    const std::filesystem::path path = GetFilePath(url);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return nullptr;
    std::vector<std::byte> bytes;
    if (images::ReadImageFile(path, bytes)) {
        auto* texture = engine::Object::Create<Texture2D>(2, 2, engine::render::TextureFormat::RGBA32, false);
        if (texture->LoadImage(bytes)) {
            texture->set_name(url);
            return texture;
        }
        engine::Object::DestroyImmediate(texture);
    }
    Debug::LogFormat(LogType::Warning, "LoadImageMgr: cache file of {0} is no picture, fetching it again", url);
    // Deleted so that the bad file is not tried again if the download fails too.
    std::filesystem::remove(path, ec);
    return nullptr;
}

engine::Routine LoadImageMgr::LoadImage(std::string url, LoadEnd loadEnd) {
    // An entry whose texture reference is empty does not count as a hit; the load goes on and
    // Remember fills the slot again.
    if (auto it = m_ImageDic.find(url); it != m_ImageDic.end() && it->second) {
        Guarded(loadEnd, url, it->second.Get());
        co_return;
    }
    if (!images::IsWebUrl(url)) {
        Debug::LogFormat(LogType::Error, "LoadImageMgr: refusing '{0}': only http and https addresses are loaded", url);
        Guarded(loadEnd, url, m_DefaultTexture.Get());
        co_return;
    }
    if (Texture2D* cached = ReadCacheFile(url)) {
        Guarded(loadEnd, url, Remember(url, cached));
        co_return;
    }
    bool ok = false;
    Texture2D* downloaded = nullptr;
    // The lambda writes to locals of this coroutine by reference. That holds because this frame
    // stays suspended until the download ends, and DownloadImage calls back on each of its paths
    // before it ends.
    engine::Routine download = DownloadImage(url, [&](bool success, Texture2D* texture) {
        ok = success;
        downloaded = texture;
    });
    co_await download;
    if (!ok || !downloaded) {
        Guarded(loadEnd, url, m_DefaultTexture.Get());
        co_return;
    }
    // Must come before the save: if another load finished first, the downloaded texture is
    // destroyed here and the remembered one is written instead.
    Texture2D* texture = Remember(url, downloaded);
    Save2LocalPath(url, texture);
    Guarded(loadEnd, url, texture);
}

void LoadImageMgr::Save2LocalPath(std::string_view url, Texture2D* texture) {
    // Encoding needs the pixels on the CPU side, which a texture that is not readable lacks.
    if (!texture || !texture->isReadable()) {
        Debug::LogFormat(LogType::Error, "LoadImageMgr: no pixels to keep for {0}", url);
        return;
    }
    const std::vector<std::uint8_t> png = texture->EncodeToPNG();
    // An empty encoding result presets the error, which skips the write and goes straight to the
    // log.
    std::string error = png.empty() ? std::string("PNG encoding failed") : std::string();
    if (error.empty() &&
        engine::WriteFileAtomically(GetFilePath(url), std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), &error))
        return;
    Debug::LogFormat(LogType::Error, "LoadImageMgr: could not keep {0}: {1}", url, error);
}

engine::Routine LoadImageMgr::DownloadImage(std::string url, DownloadEnd downloadEnd) {
    if (!images::IsWebUrl(url)) {
        Debug::LogFormat(LogType::Error, "LoadImageMgr: refusing '{0}': only http and https addresses are loaded", url);
        Guarded(downloadEnd, url, false, static_cast<Texture2D*>(nullptr));
        co_return;
    }
    auto handler = std::make_shared<engine::web::DownloadHandlerTexture>(true);
    auto request = engine::web::WebRequest::Get(url, handler);
    auto op = request->SendWebRequest();
    engine::WaitUntil done([op] { return op->isDone(); });
    co_await done;
    // A successful request that yields no texture is treated as a failure as well.
    Texture2D* texture = request->result() == engine::web::Result::Success ? handler->TakeTexture() : nullptr;
    if (!texture) {
        Debug::LogFormat(LogType::Error, "LoadImageMgr: {0} failed: {1}", url, request->error());
        Guarded(downloadEnd, url, false, static_cast<Texture2D*>(nullptr));
        co_return;
    }
    // The pixels move into a texture of a fixed format, and the downloaded one is destroyed once
    // they are copied. The copy belongs to the callback's receiver; LoadImage gives it to
    // Remember.
    auto* copy = engine::Object::Create<Texture2D>(texture->width(), texture->height(), engine::render::TextureFormat::ARGB32, false, true);
    copy->SetPixels32(texture->GetPixels32());
    copy->Apply();
    copy->set_name(url);
    engine::Object::DestroyImmediate(texture);
    Guarded(downloadEnd, url, true, copy);
}

void LoadImageHelper::Awake() { s_Registered = this; }

void LoadImageHelper::OnDestroy() {
    // Cleared only if this helper is still the registered one. If A wakes, then B, destroying A
    // leaves B registered.
    if (s_Registered.Get() == this) s_Registered = nullptr;
    // Only the sprites belong to the helper; their textures stay in the manager for other users.
    for (auto& [id, sprite] : m_Sprites) engine::Object::Destroy(sprite.Get());
    m_Sprites.clear();
}

void LoadImageHelper::LoadRawImage(engine::ui::RawImage* rawImage, const std::string& url) {
    // The widget may be destroyed while the picture loads, so the callback looks it up again
    // through the reference.
    engine::ObjRef<engine::ui::RawImage> target(rawImage);
    StartCoroutine(LoadImageMgr::instance().LoadImage(url.empty() ? defaultUrl : url, [target](Texture2D* texture) {
        if (engine::ui::RawImage* image = target.Get()) image->set_texture(texture);
    }));
}

void LoadImageHelper::LoadImage(engine::ui::Image* image, const std::string& url) {
    engine::ObjRef<engine::ui::Image> target(image);
    engine::ObjRef<LoadImageHelper> self(this);
    StartCoroutine(LoadImageMgr::instance().LoadImage(url.empty() ? defaultUrl : url, [target, self](Texture2D* texture) {
        engine::ui::Image* widget = target.Get();
        LoadImageHelper* helper = self.Get();
        if (!widget || !helper) return;
        // Happens when a load fails and no default texture is set; the image is emptied instead of
        // keeping its old sprite.
        if (!texture) {
            widget->set_sprite(nullptr);
            return;
        }
        auto& sprite = helper->m_Sprites[texture->GetInstanceID()];
        // Images showing the same texture share one sprite. It is made anew when the stored one is
        // gone or belongs to a different texture.
        if (!sprite || sprite->texture() != texture) {
            // The sprite covers the whole texture with its pivot in the centre: 256 by 128 pixels
            // give the rectangle 0, 0, 256, 128.
            const engine::Rect rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
            sprite = engine::render::Sprite::Create(texture, rect, {0.5f, 0.5f});
        }
        widget->set_sprite(sprite.Get());
    }));
}

}  // namespace CV
