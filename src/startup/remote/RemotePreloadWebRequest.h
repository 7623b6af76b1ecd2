#pragma once
// The request of the remote preload file list: an HTTP GET sent at construction, whose
// completion (on the main thread) calls back with this request.
#include <functional>
#include <memory>
#include <string>

#include "engine/web/WebRequest.h"

namespace Corvane::Addressable {

class RemotePreloadWebRequest : public std::enable_shared_from_this<RemotePreloadWebRequest> {
public:
    using Callback = std::function<void(RemotePreloadWebRequest&)>;

    // timeout in seconds (0: none).
    static std::shared_ptr<RemotePreloadWebRequest> Send(std::string url, int timeout, Callback completed);

    // True while the request is not done (a routine waits on it).
    bool keepWaiting() const { return !request || !request->isDone(); }
    void Dispose();

    const std::string& url() const { return m_Url; }
    int timeout() const { return m_Timeout; }
    std::shared_ptr<engine::web::WebRequest> request;

private:
    RemotePreloadWebRequest(std::string url, int timeout) : m_Url(std::move(url)), m_Timeout(timeout) {}

    std::string m_Url;
    int m_Timeout;
};

}  // namespace Corvane::Addressable
