/*
 * Gives engine requests a done flag with one-time notification, and adapts web operations to it.
 * WatchWebOperation ties the two together by calling Finish from the web operation's own
 * completion callback.
 */
#include "engine/content/AsyncRequest.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/web/WebRequest.h"

namespace engine::content {

int AsyncRequest::AddCompleted(Handler handler) {
    if (!handler) return 0;
    if (m_Done) {
        handler(*this);
        return 0;
    }
    // Tokens start at 1, so 0 tells the caller that nothing was queued and nothing needs removing.
    int token = m_NextToken++;
    m_Handlers.emplace_back(token, std::move(handler));
    return token;
}

void AsyncRequest::RemoveCompleted(int token) {
    std::erase_if(m_Handlers, [token](const auto& h) { return h.first == token; });
}

void AsyncRequest::Finish() {
    if (m_Done) return;
    m_Done = true;
    auto self = shared_from_this();
    // Handlers already moved out here still run if RemoveCompleted is called from one of them.
    auto handlers = std::move(m_Handlers);
    m_Handlers.clear();
    for (auto& h : handlers) Guarded([&] { h.second(*this); });
}

WebAsyncRequest::WebAsyncRequest(std::shared_ptr<web::WebRequestAsyncOperation> op) : m_Op(std::move(op)) {}

float WebAsyncRequest::progress() const { return isDone() ? 1.0f : m_Op->progress(); }
bool WebAsyncRequest::bodyComplete() const { return m_Op->isDone(); }
web::WebRequest& WebAsyncRequest::request() const { return *m_Op->webRequest(); }

std::shared_ptr<WebAsyncRequest> WatchWebOperation(const std::shared_ptr<web::WebRequestAsyncOperation>& op) {
    auto request = std::make_shared<WebAsyncRequest>(op);
    // The request owns the operation, so a strong capture in the operation's callback would tie
    // the two into a cycle.
    std::weak_ptr<WebAsyncRequest> weak = request;
    op->AddCompleted([weak](web::WebRequestAsyncOperation&) {
        if (auto r = weak.lock()) r->Finish();
    });
    return request;
}

}  // namespace engine::content
