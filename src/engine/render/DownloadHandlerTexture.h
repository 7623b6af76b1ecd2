#pragma once
// Receives a picture: the body is kept in a capped buffer and decoded on the main thread when
// the transfer completes. A body that is no PNG or JPEG, or a picture above the size cap,
// fails the request as a data-processing error; an error status keeps no body.
// Lives beside the codec, which the web module does not link.
#include <cstddef>
#include <span>
#include <string>

#include "engine/render/ImageConversion.h"
#include "engine/web/DownloadHandler.h"
#include "engine/web/DownloadHandlerBuffer.h"

namespace engine::render {
class Texture2D;
}

namespace engine::web {

class WebRequest;

class DownloadHandlerTexture final : public DownloadHandler {
public:
    static constexpr std::size_t kDefaultMaxBytes = 16u * 1024u * 1024u;

    explicit DownloadHandlerTexture(bool readable = true, std::size_t maxBytes = kDefaultMaxBytes,
                                    int maxSize = render::ImageConversion::kDefaultMaxSize);

    bool ReceiveResponse(const ResponseInfo& response) override;
    bool ReceiveData(std::span<const std::byte> data) override;
    bool CompleteOnMainThread() override;

    // Main thread, after a successful request: the body as received.
    std::span<const std::byte> data() const { return m_Buffer.data(); }
    // Main thread: a new texture of the decoded picture, handed to the caller (who destroys it);
    // null when the request did not succeed or the texture was already taken.
    render::Texture2D* TakeTexture();
    // The texture of a request sent with this handler; null when it has none.
    static render::Texture2D* GetContent(const WebRequest& request);

private:
    bool m_Readable;
    int m_MaxSize;
    DownloadHandlerBuffer m_Buffer;
    render::DecodedImage m_Image;
    bool m_Decoded = false;
};

}  // namespace engine::web
