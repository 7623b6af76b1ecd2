#pragma once
// One attempt of the version request: up to `retryTimes` sends of the same address, each
// aborted when it takes longer than the time-out. The caller evaluates Process once per
// frame until it returns true, then reads the outcome of the last send.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/web/WebRequest.h"

namespace CV {

class VersionWebRequest {
public:
    // The reply body is small; a larger one fails the send instead of filling memory.
    static constexpr std::size_t kMaxBodyBytes = 64 * 1024;

    struct Outcome {
        engine::web::Result result = engine::web::Result::InProgress;
        long responseCode = 0;
        std::string error;
        std::string body;
    };

    // Sends at once. A retry count below 1 still sends once; a time-out below 1 counts as 1.
    VersionWebRequest(std::string url, int retryTimes, int timeoutSeconds);
    ~VersionWebRequest() { Dispose(); }
    VersionWebRequest(const VersionWebRequest&) = delete;
    VersionWebRequest& operator=(const VersionWebRequest&) = delete;

    bool Process();
    void Dispose();

    bool isDone() const { return m_IsDone; }
    bool keepWaiting() const { return !m_IsDone; }
    float progress() const;
    int times() const { return m_Times; }
    const std::shared_ptr<engine::web::WebRequest>& request() const { return m_Request; }
    // Final once done: the last send's result, status, error text and body.
    const Outcome& outcome() const { return m_Outcome; }

private:
    void Send();
    void Complete(bool abort);

    std::string m_Url;
    int m_RetryTimes;
    int m_Timeout;
    float m_RequestTime = 0;
    std::shared_ptr<engine::web::WebRequest> m_Request;
    int m_Times = 0;
    bool m_IsDone = false;
    Outcome m_Outcome;
};

}  // namespace CV
