/*
 * Fetches web pictures once per address and answers everyone who asked. GetTexture finds or makes
 * the record of an address, and its Request answers from memory or queues the callback and starts
 * a load. A load tries the cache file first and the network second, and both ways end in Complete,
 * which empties the queue. Records stay in one static map until Reset, so a failed address keeps
 * its record and is loaded again on the next request.
 */
#include "startup/images/CachedTextureWebRequest.h"

#include <exception>
#include <system_error>

#include "engine/assets/AtomicFile.h"
#include "engine/core/Debug.h"
#include "engine/render/DownloadHandlerTexture.h"
#include "engine/web/WebRequest.h"
#include "framework/utility/PathUtility.h"
#include "startup/images/ImageCacheFiles.h"

namespace NativeTexturePicker {

using engine::Debug;
using engine::LogType;
using engine::render::Texture2D;

namespace {

// An exception from one callback is logged here, so the remaining callbacks of the queue still get
// their answer.
void Answer(const CachedTextureWebRequest::Callback& callback, Texture2D* texture, const std::string& url) {
    if (!callback) return;
    try {
        callback(texture);
    } catch (const std::exception& e) {
        Debug::LogFormat(LogType::Error, "CachedTextureWebRequest: a callback for {0} failed: {1}", url, e.what());
    } catch (...) {
        Debug::LogFormat(LogType::Error, "CachedTextureWebRequest: a callback for {0} failed", url);
    }
}

}  // namespace

// m_Hash reads m_Url after the move, which relies on m_Url being declared before m_Hash.
CachedTextureWebRequest::TextureCache::TextureCache(std::string url) : m_Url(std::move(url)), m_Hash(GetHash(m_Url)) {}

void CachedTextureWebRequest::TextureCache::Request(Callback callback) {
    if (Texture2D* texture = m_Texture.Get()) {
        Answer(callback, texture, m_Url);
        return;
    }
    // Queued before Load, because a load served from the cache file completes inside that call and
    // answers only what is already in the list. While a load runs, m_IsDone is false and the
    // callback just waits.
    m_Callbacks.push_back(std::move(callback));
    if (m_IsDone) Load();
}

bool CachedTextureWebRequest::TextureCache::ReadCacheFile() {
    const std::filesystem::path path = GetCachePath(m_Url);
    std::vector<std::byte> bytes;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return false;
    if (CV::images::ReadImageFile(path, bytes)) {
        auto* texture = engine::Object::Create<Texture2D>(2, 2, engine::render::TextureFormat::RGBA32, false);
        if (texture->LoadImage(bytes, true)) {
            texture->set_name(m_Url);
            m_Texture = texture;
            return true;
        }
        engine::Object::DestroyImmediate(texture);
    }
    // Reached for a file that could not be read whole or is over the size cap, as well as for one
    // that does not decode.
    Debug::LogFormat(LogType::Warning, "CachedTextureWebRequest: cache file of {0} is no picture, fetching it again", m_Url);
    std::filesystem::remove(path, ec);
    return false;
}

void CachedTextureWebRequest::TextureCache::Load() {
    m_IsDone = false;
    if (ReadCacheFile()) {
        Complete();
        return;
    }
    auto handler = std::make_shared<engine::web::DownloadHandlerTexture>(false);
    auto request = engine::web::WebRequest::Get(m_Url, handler);
    auto op = request->SendWebRequest();
    // The completion holds a raw pointer to this record. m_Alive is owned by the record alone, so
    // an expired weak pointer means Reset has destroyed it and no member may be touched.
    std::weak_ptr<bool> alive = m_Alive;
    op->AddCompleted([this, alive, handler](engine::web::WebRequestAsyncOperation& done) {
        if (alive.expired()) return;
        const auto& req = *done.webRequest();
        if (req.result() == engine::web::Result::Success) {
            // The body decoded: only now does it become the cache file.
            const auto body = handler->data();
            std::string error;
            // The body is stored as received, not encoded again. A failed write is only logged;
            // the callers still get the texture.
            if (!engine::WriteFileAtomically(GetCachePath(m_Url),
                                             std::string_view(reinterpret_cast<const char*>(body.data()), body.size()), &error))
                Debug::LogFormat(LogType::Error, "CachedTextureWebRequest: could not keep {0}: {1}", m_Url, error);
            if (Texture2D* texture = handler->TakeTexture()) {
                texture->set_name(m_Url);
                m_Texture = texture;
            }
        } else {
            Debug::LogFormat(LogType::Error, "CachedTextureWebRequest: {0} failed: {1}", m_Url, req.error());
        }
        Complete();
    });
}

void CachedTextureWebRequest::TextureCache::Complete() {
    // Set before the callbacks run, so that one asking again after a failed load starts a new load
    // instead of waiting for one that has ended.
    m_IsDone = true;
    // Swapped out first: a callback that asks again is answered from the texture or starts a
    // new list, and no callback is answered twice.
    std::vector<Callback> callbacks;
    callbacks.swap(m_Callbacks);
    // Copied so that the loop reads no member: a callback may call Reset, which destroys this
    // record.
    const std::string url = m_Url;
    Texture2D* texture = m_Texture.Get();
    for (const Callback& callback : callbacks) Answer(callback, texture, url);
}

void CachedTextureWebRequest::GetTexture(const std::string& url, Callback callback) {
    if (!CV::images::IsWebUrl(url)) {
        Debug::LogFormat(LogType::Error, "CachedTextureWebRequest: refusing '{0}': only http and https addresses are fetched", url);
        Answer(callback, nullptr, url);
        return;
    }
    // The map holds pointers, so a rehash does not move a record whose load is still running.
    auto& slot = Caches()[url];
    if (!slot) slot = std::make_unique<TextureCache>(url);
    slot->Request(std::move(callback));
}

std::filesystem::path CachedTextureWebRequest::GetCachePath(std::string_view url) {
    // The name always ends in .jpg, whatever picture format the body has.
    return CV::PathUtility::GetPersistentDataPath("CachedImages", GetHash(url).ToString() + ".jpg");
}

engine::Hash128 CachedTextureWebRequest::GetHash(std::string_view url) { return engine::Hash128::Compute(url); }

// Textures go first, while the records still refer to them. Callbacks still waiting for a load are
// dropped without an answer.
void CachedTextureWebRequest::Reset() {
    auto& caches = Caches();
    for (auto& [url, cache] : caches) engine::Object::DestroyImmediate(cache->m_Texture.Get());
    caches.clear();
}

// Returns null for an unknown address and, unlike GetTexture, makes no record.
const CachedTextureWebRequest::TextureCache* CachedTextureWebRequest::Find(const std::string& url) {
    auto& caches = Caches();
    auto it = caches.find(url);
    return it == caches.end() ? nullptr : it->second.get();
}

std::unordered_map<std::string, std::unique_ptr<CachedTextureWebRequest::TextureCache>>& CachedTextureWebRequest::Caches() {
    static std::unordered_map<std::string, std::unique_ptr<TextureCache>> s_TextureCache;
    return s_TextureCache;
}

}  // namespace NativeTexturePicker
