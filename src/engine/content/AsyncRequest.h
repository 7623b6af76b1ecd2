#pragma once
// A running engine request (a bundle file load, a web request, an asset load): done flag,
// progress and a completion notice. The content queues hold these.
#include <functional>
#include <memory>
#include <vector>

namespace engine::web {
class WebRequest;
class WebRequestAsyncOperation;
}  // namespace engine::web

namespace engine::content {

class AsyncRequest : public std::enable_shared_from_this<AsyncRequest> {
public:
    using Handler = std::function<void(AsyncRequest&)>;
    virtual ~AsyncRequest() = default;

    virtual bool isDone() const { return m_Done; }
    virtual float progress() const { return m_Done ? 1.0f : 0.0f; }
    // Runs at completion; on a request already done it runs at once (internal use: callers
    // own the order).
    int AddCompleted(Handler handler);
    void RemoveCompleted(int token);

    // Marks the request done and notifies once.
    void Finish();

private:
    bool m_Done = false;
    int m_NextToken = 1;
    std::vector<std::pair<int, Handler>> m_Handlers;
};

// A request that is done when made (local loads read synchronously).
inline std::shared_ptr<AsyncRequest> MakeDoneRequest() {
    auto r = std::make_shared<AsyncRequest>();
    r->Finish();
    return r;
}

// A sent web request seen as an AsyncRequest; done when its completion reached the main thread.
class WebAsyncRequest final : public AsyncRequest {
public:
    explicit WebAsyncRequest(std::shared_ptr<web::WebRequestAsyncOperation> op);
    float progress() const override;
    // Downloaded bytes (the body received so far).
    bool bodyComplete() const;
    const std::shared_ptr<web::WebRequestAsyncOperation>& operation() const { return m_Op; }
    web::WebRequest& request() const;

private:
    std::shared_ptr<web::WebRequestAsyncOperation> m_Op;
};

// Watches a sent web request: the returned request finishes when its completion reached the
// main thread.
std::shared_ptr<WebAsyncRequest> WatchWebOperation(const std::shared_ptr<web::WebRequestAsyncOperation>& op);

}  // namespace engine::content
