/*
 * Sends the GET for a preload file list and reports its completion to the caller, who must keep
 * the returned pointer: once the last one is gone, or Dispose() has dropped the request, the
 * callback stays silent.
 */
#include "startup/remote/RemotePreloadWebRequest.h"

namespace Corvane::Addressable {

std::shared_ptr<RemotePreloadWebRequest> RemotePreloadWebRequest::Send(std::string url, int timeout, Callback completed) {
    std::shared_ptr<RemotePreloadWebRequest> self(new RemotePreloadWebRequest(std::move(url), timeout));
    self->request = engine::web::WebRequest::Get(self->m_Url);
    // A negative timeout is sent as 0, so -5 means no limit.
    self->request->timeout = timeout > 0 ? timeout : 0;
    auto op = self->request->SendWebRequest();
    std::weak_ptr<RemotePreloadWebRequest> weak = self;
    op->AddCompleted([weak, completed = std::move(completed)](engine::web::WebRequestAsyncOperation&) {
        auto me = weak.lock();
        if (me && me->request && completed) completed(*me);
    });
    return self;
}

void RemotePreloadWebRequest::Dispose() {
    if (request && !request->isDone()) request->Abort();
    request.reset();
}

}  // namespace Corvane::Addressable
