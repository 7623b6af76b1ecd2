/*
 * Lets the game talk to analytics through an abstract interface, with an implementation that
 * records calls in place of sending them. Callers fetch the current implementation from a shared
 * slot, so the host can swap it without touching them. Event properties come from two sources:
 * those passed with the event, and those asked of a registered provider at the moment of tracking.
 */
#pragma once
// Boundary of the product-analytics service's SDK.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/sdk/SdkCommon.h"

namespace engine::sdk {

// Partner-data-sharing kinds of the analytics SDK (flags).
enum class TAThirdPartyShareType : int {
    // Each kind has its own bit, so kinds can be combined through int casts: ADJUST and TRACKING
    // give 4 | 32 = 36.
    NONE = 0,
    APPSFLYER = 1 << 0,
    IRONSOURCE = 1 << 1,
    ADJUST = 1 << 2,
    BRANCH = 1 << 3,
    TOPON = 1 << 4,
    TRACKING = 1 << 5,
    TRADPLUS = 1 << 6,
};

// Automatic-tracking flags of the analytics SDK.
enum AutoTrackEventType : int { APP_START = 1, APP_END = 2, APP_CRASH = 16, APP_INSTALL = 32 };

// The provider of properties computed when an event is sent.
class IDynamicSuperProperties {
public:
    virtual ~IDynamicSuperProperties() = default;
    // The recording implementation calls this once per Track, on the tracking thread and with no
    // lock held.
    virtual Properties GetDynamicSuperProperties() = 0;
};

class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;
    virtual void StartThinkingAnalytics(const std::string& appId, const std::string& serverUrl) = 0;
    virtual void EnableLog(bool enable) = 0;
    virtual std::string GetDeviceId() = 0;
    virtual void Identify(const std::string& distinctId) = 0;
    virtual std::string GetDistinctId() = 0;
    // Takes AutoTrackEventType values joined with |, for example APP_START | APP_END | APP_INSTALL
    // = 1 + 2 + 32 = 35.
    virtual void EnableAutoTrack(int flags) = 0;
    virtual void EnableThirdPartySharing(TAThirdPartyShareType type) = 0;
    virtual void SetSuperProperties(const Properties& properties) = 0;
    virtual void SetDynamicSuperProperties(std::shared_ptr<IDynamicSuperProperties> provider) = 0;
    virtual void TrackFirst(const std::string& eventName) = 0;
    virtual void TimeEvent(const std::string& eventName) = 0;
    virtual void Track(const std::string& eventName, const Properties& properties) = 0;
    virtual void Flush() = 0;

    // Null until SetInstance has been called. The returned pointer shares ownership, so an
    // instance replaced during a call lives until the caller lets go.
    static std::shared_ptr<AnalyticsSdk> Instance() { return SdkSlot<AnalyticsSdk>::Get(); }
    static void SetInstance(std::shared_ptr<AnalyticsSdk> sdk) { SdkSlot<AnalyticsSdk>::Set(std::move(sdk)); }
};

// The component the analytics SDK keeps on the application object.
class AnalyticsSdkComponent : public Component {
public:
    const char* GetTypeName() const override { return "engine.sdk.AnalyticsSdkComponent"; }
};

// Keeps every call; tracked events keep their properties, with the dynamic ones merged in.
class RecordingAnalyticsSdk : public AnalyticsSdk {
public:
    // The properties hold the caller's entries first, then the provider's.
    struct TrackedEvent {
        std::string name;
        Properties properties;
    };

    // Also the answer of GetDistinctId until Identify gives a non-empty id. It is read without
    // m_Lock, so set it before other threads use the object.
    std::string deviceId = "device";

    void StartThinkingAnalytics(const std::string& appId, const std::string& serverUrl) override;
    void EnableLog(bool enable) override;
    std::string GetDeviceId() override;
    void Identify(const std::string& distinctId) override;
    std::string GetDistinctId() override;
    void EnableAutoTrack(int flags) override;
    void EnableThirdPartySharing(TAThirdPartyShareType type) override;
    void SetSuperProperties(const Properties& properties) override;
    void SetDynamicSuperProperties(std::shared_ptr<IDynamicSuperProperties> provider) override;
    void TrackFirst(const std::string& eventName) override;
    void TimeEvent(const std::string& eventName) override;
    void Track(const std::string& eventName, const Properties& properties) override;
    void Flush() override;

    std::vector<TrackedEvent> Tracked() const;
    Properties superProperties() const;

    CallRecord record;

private:
    // Guards the fields below; mutable so that the const getters can lock it. The record has a
    // lock of its own.
    mutable std::mutex m_Lock;
    std::string m_DistinctId;
    Properties m_SuperProperties;
    // Null while no provider is set; Track then keeps only the caller's properties.
    std::shared_ptr<IDynamicSuperProperties> m_Dynamic;
    std::vector<TrackedEvent> m_Tracked;
};

}  // namespace engine::sdk
