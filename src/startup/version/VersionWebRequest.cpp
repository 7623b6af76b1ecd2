#include "startup/version/VersionWebRequest.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/web/DownloadHandlerBuffer.h"

namespace CV {

using engine::web::Result;

VersionWebRequest::VersionWebRequest(std::string url, int retryTimes, int timeoutSeconds)
    : m_Url(std::move(url)), m_RetryTimes(std::max(1, retryTimes)), m_Timeout(std::max(1, timeoutSeconds)) {
    engine::Debug::Log("begin request version info");
    Send();
}

void VersionWebRequest::Send() {
    m_IsDone = false;
    ++m_Times;
    m_RequestTime = engine::Time::time();
    m_Outcome = {};
    m_Request = engine::web::WebRequest::Get(m_Url, std::make_shared<engine::web::DownloadHandlerBuffer>(kMaxBodyBytes));
    m_Request->timeout = m_Timeout;
    m_Request->SendWebRequest();
}

bool VersionWebRequest::Process() {
    if (!m_IsDone && m_Request) {
        if (m_Request->isDone()) {
            Complete(false);
        } else if (engine::Time::time() - m_RequestTime > static_cast<float>(m_Timeout)) {
            m_Request->Abort();
            Complete(true);
        }
    }
    return m_IsDone;
}

void VersionWebRequest::Complete(bool abort) {
    m_IsDone = true;
    if (abort) {
        // The aborted transfer reports back only later; the send counts as a lost connection now.
        m_Outcome = {Result::ConnectionError, 0, engine::Format("Request timed out after {0} seconds", m_Timeout), {}};
    } else {
        m_Outcome.result = m_Request->result();
        m_Outcome.responseCode = m_Request->responseCode();
        m_Outcome.error = m_Request->error();
        if (auto* buffer = m_Request->downloadHandlerAs<engine::web::DownloadHandlerBuffer>())
            m_Outcome.body = std::string(buffer->text());
    }
    if (m_Outcome.result == Result::Success) {
        engine::Debug::LogFormat(engine::LogType::Log, "end request version info, try count: {0}", m_Times);
        return;
    }
    if (m_Times < m_RetryTimes) {
        Dispose();
        Send();
    }
}

void VersionWebRequest::Dispose() {
    if (!m_Request) return;
    if (!m_Request->isDone()) m_Request->Abort();
    m_Request.reset();
}

float VersionWebRequest::progress() const {
    if (m_IsDone) return 1.0f;
    return std::min((engine::Time::time() - m_RequestTime) / static_cast<float>(m_Timeout), 1.0f);
}

}  // namespace CV
