#pragma once
// Boundary of the support-chat service's SDK.
#include <functional>
#include <memory>
#include <string>

#include "engine/sdk/SdkCommon.h"

namespace engine::sdk {

class SupportChatSdk {
public:
    // Both may be called on any thread.
    using InitializedCallback = std::function<void()>;
    using CountCallback = std::function<void(int)>;

    virtual ~SupportChatSdk() = default;
    virtual void EnableLogging(bool enable) = 0;
    virtual void Init(const std::string& appKey, const std::string& domain, const std::string& appId,
                      const std::string& language) = 0;
    virtual void SetOnInitializedCallback(InitializedCallback callback) = 0;
    virtual void StartUnreadMessageCountPolling(CountCallback callback) = 0;
    // Opens the conversation configured for an entrance of the support console.
    virtual void ShowConversation(const std::string& entranceId) = 0;

    static std::shared_ptr<SupportChatSdk> Instance() { return SdkSlot<SupportChatSdk>::Get(); }
    static void SetInstance(std::shared_ptr<SupportChatSdk> sdk) { SdkSlot<SupportChatSdk>::Set(std::move(sdk)); }
};

// Keeps every call; Init answers on the stand-in's own thread when `answerInit` is set, and
// counts are pushed from that thread with PushCount.
class RecordingSupportChatSdk : public SupportChatSdk {
public:
    bool answerInit = true;
    int initialCount = 0;

    void EnableLogging(bool enable) override;
    void Init(const std::string& appKey, const std::string& domain, const std::string& appId,
              const std::string& language) override;
    void SetOnInitializedCallback(InitializedCallback callback) override;
    void StartUnreadMessageCountPolling(CountCallback callback) override;
    void ShowConversation(const std::string& entranceId) override;

    void PushCount(int count);
    void Drain() { m_Thread.Drain(); }

    CallRecord record;

private:
    std::mutex m_Lock;
    InitializedCallback m_Initialized;
    CountCallback m_Count;
    AnswerThread m_Thread;
};

}  // namespace engine::sdk
