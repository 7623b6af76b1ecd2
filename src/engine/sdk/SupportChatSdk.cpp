/*
 * Records the SDK calls and answers their callbacks from a worker thread. Setters store a callback
 * under m_Lock, and a posted task copies it out under the same lock when it runs, so the latest
 * callback set by then gets the answer, even one set after Init.
 */
#include "engine/sdk/SupportChatSdk.h"

namespace engine::sdk {

void RecordingSupportChatSdk::EnableLogging(bool enable) { record.Add("EnableLogging", {enable ? "true" : "false"}); }

void RecordingSupportChatSdk::Init(const std::string& appKey, const std::string& domain, const std::string& appId,
                                   const std::string& language) {
    // Only whether a key was given goes into the record, not the key.
    record.Add("Init", {appKey.empty() ? "" : "<key>", domain, appId, language});
    if (!answerInit) return;
    m_Thread.Post([this] {
        InitializedCallback callback;
        {
            std::lock_guard lock(m_Lock);
            callback = m_Initialized;
        }
        // Runs with m_Lock released, since a callback that sets another one would otherwise
        // deadlock on it.
        if (callback) callback();
    });
}

void RecordingSupportChatSdk::SetOnInitializedCallback(InitializedCallback callback) {
    record.Add("SetOnInitializedCallback");
    std::lock_guard lock(m_Lock);
    m_Initialized = std::move(callback);
}

void RecordingSupportChatSdk::StartUnreadMessageCountPolling(CountCallback callback) {
    record.Add("StartUnreadMessageCountPolling");
    {
        std::lock_guard lock(m_Lock);
        m_Count = std::move(callback);
    }
    PushCount(initialCount);
}

void RecordingSupportChatSdk::ShowConversation(const std::string& entranceId) { record.Add("ShowConversation", {entranceId}); }

void RecordingSupportChatSdk::PushCount(int count) {
    m_Thread.Post([this, count] {
        CountCallback callback;
        {
            std::lock_guard lock(m_Lock);
            callback = m_Count;
        }
        if (callback) callback(count);
    });
}

}  // namespace engine::sdk
