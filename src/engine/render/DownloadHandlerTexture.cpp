/*
 * Collects a downloaded picture and turns it into a texture in stages. Arriving bytes go to an
 * inner buffer, whose failures become this handler's own; completion decodes them into an image,
 * and the texture object is created only when somebody takes it.
 */
#include "engine/render/DownloadHandlerTexture.h"

#include "engine/core/Format.h"
#include "engine/render/Texture.h"
#include "engine/web/WebRequest.h"

namespace engine::web {

DownloadHandlerTexture::DownloadHandlerTexture(bool readable, std::size_t maxBytes, int maxSize)
    : m_Readable(readable), m_MaxSize(maxSize), m_Buffer(maxBytes) {}

bool DownloadHandlerTexture::ReceiveResponse(const ResponseInfo& response) {
    // An error page is never a picture: no need to hold it.
    if (response.IsErrorStatus()) return Fail(Format("status {0}", response.statusCode));
    if (!m_Buffer.ReceiveResponse(response)) return Fail(m_Buffer.failure());
    return true;
}

bool DownloadHandlerTexture::ReceiveData(std::span<const std::byte> data) {
    if (!m_Buffer.ReceiveData(data)) return Fail(m_Buffer.failure());
    return true;
}

bool DownloadHandlerTexture::CompleteOnMainThread() {
    std::string error;
    // Decoding fills only the plain image, and the flag is set after it succeeds, so a failed
    // decode leaves nothing to take.
    if (!render::ImageConversion::Decode(m_Buffer.data(), m_Image, &error, m_MaxSize)) return Fail(error);
    m_Decoded = true;
    return true;
}

render::Texture2D* DownloadHandlerTexture::TakeTexture() {
    if (!m_Decoded || !isDone()) return nullptr;
    // The picture can be taken once: the pixels are moved into the texture, and a second call
    // returns null.
    m_Decoded = false;
    auto* texture = Object::Create<render::Texture2D>(m_Image.width, m_Image.height);
    texture->TakeDecoded(m_Image.width, m_Image.height, std::move(m_Image.pixels), !m_Readable);
    m_Image = {};
    return texture;
}

render::Texture2D* DownloadHandlerTexture::GetContent(const WebRequest& request) {
    auto* handler = request.downloadHandlerAs<DownloadHandlerTexture>();
    return handler ? handler->TakeTexture() : nullptr;
}

}  // namespace engine::web
