/*
 * Declares a system that forwards bus messages to the analytics SDK, and the startup object that
 * configures and creates it. The settings exist in both: the startup fills its own by
 * deserializing and hands them over in CreateSystem. The system then owns its bus subscriptions
 * from OnStart to OnDestroyed.
 */
#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "engine/sdk/AnalyticsSdk.h"
#include "framework/Startup.h"
#include "framework/SystemBase.h"
#include "framework/events/MessengerEvents.h"

namespace Quorv::ThinkingAnalytics {

using engine::sdk::TAThirdPartyShareType;

// A provider of properties computed at send time, built by the scripts.
class ThinkingAnalyticsDynamicSuperProperties : public engine::sdk::IDynamicSuperProperties {
public:
    using Callback = std::function<engine::sdk::Properties()>;
    ThinkingAnalyticsDynamicSuperProperties() = default;
    explicit ThinkingAnalyticsDynamicSuperProperties(Callback callback) : m_Callback(std::move(callback)) {}
    // Without a callback this gives an empty property set, so a default-built provider can be used
    // as it is.
    engine::sdk::Properties GetDynamicSuperProperties() override { return m_Callback ? m_Callback() : engine::sdk::Properties(); }

private:
    Callback m_Callback;
};

class ThinkingAnalyticsSystem : public CV::SystemBase {
public:
    const char* GetTypeName() const override { return "Quorv.ThinkingAnalytics.ThinkingAnalyticsSystem"; }

    // These two texts are sent as the value of the "result" property, so changing them changes the
    // recorded data.
    static constexpr const char* kSuccess = "成功";
    static constexpr const char* kFailure = "失败";

    // These four must be set before OnStart, which passes them to the SDK once.
    std::string m_AppId;
    std::string m_ServerUrl;
    bool m_EnableLog = false;
    TAThirdPartyShareType m_ShareType = TAThirdPartyShareType::NONE;

    void OnStart() override;
    void OnDestroyed() override;

    void TrackTime(const std::string& eventName);
    void Track(const std::string& eventName, const engine::sdk::Properties& properties = {});

private:
    void InitSdk();
    void AddListeners();
    void RemoveListeners();
    // A listener's fault is logged here: the bus would hand it to the sender.
    template <typename F>
    auto Guard(F f);

    struct Listener {
        std::string_view event;
        // Hides the callback type, so subscriptions of different signatures fit in one list.
        std::function<void()> remove;
    };
    std::vector<Listener> m_Listeners;
};

class ThinkingAnalyticsStartup : public CV::SystemStartup {
public:
    ENGINE_TYPE_NAME("Quorv.ThinkingAnalytics.ThinkingAnalyticsStartup")
    std::string m_AppId;
    std::string m_ServerUrl;
    bool m_EnableLog = false;
    TAThirdPartyShareType m_ShareType = TAThirdPartyShareType::NONE;

    const std::string& appId() const { return m_AppId; }
    const std::string& serverUrl() const { return m_ServerUrl; }
    bool enableLog() const { return m_EnableLog; }
    TAThirdPartyShareType shareType() const { return m_ShareType; }

    // Runs before CreateSystem: later changes here don't reach a system already made.
    void Deserialize(const nlohmann::json& data) override;
    CV::SystemBase* CreateSystem(CV::GameManager& manager) override;
};

}  // namespace Quorv::ThinkingAnalytics
