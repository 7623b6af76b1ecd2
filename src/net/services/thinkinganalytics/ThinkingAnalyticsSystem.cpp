/*
 * Reports game startup, update and button messages to the analytics SDK. OnStart makes sure the
 * SDK's component exists, starts and identifies the SDK, and only then subscribes to the message
 * bus. Start messages begin a timer under an event name, and the matching end message tracks the
 * same name, so the two names must agree for the SDK to attach a duration. Each subscription is
 * stored with its own removal closure, which OnDestroyed runs. The startup class reads the
 * settings from serialized data and copies them into the system before it starts.
 */
#include "net/services/thinkinganalytics/ThinkingAnalyticsSystem.h"

#include "engine/assets/Serialized.h"
#include "engine/content/AsyncOperation.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/device/SystemInfo.h"
#include "framework/GameManager.h"
#include "startup/content/AddressableManager.h"
#include "startup/content/BuiltinConfig.h"
#include "render/performance/PerformanceSuggestion.h"
#include "startup/version/VersionInfo.h"
#include "startup/version/WebRequestResult.h"

namespace Quorv::ThinkingAnalytics {

namespace {
using engine::sdk::Properties;
using engine::content::AsyncOperationStatus;
using namespace CV;

const char* Result(bool success) { return success ? ThinkingAnalyticsSystem::kSuccess : ThinkingAnalyticsSystem::kFailure; }

// Rethrowing is the only portable way to read what an exception_ptr holds. A null pointer gives an
// empty text, so a successful step reports an empty exception property.
std::string Message(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

// Without a builtin config the tag is empty, and InitSdk still goes on with it.
std::string Tag() {
    auto* config = Corvane::Addressable::BuiltinConfig::Instance();
    return config ? config->Tag() : std::string();
}
}  // namespace

// Wraps a handler of any signature: the arguments arrive by value and reach f as lvalues inside
// the guarded call. The return type is deduced, so this definition must stay above AddListeners,
// which uses it.
template <typename F>
auto ThinkingAnalyticsSystem::Guard(F f) {
    return [f = std::move(f)](auto... args) { engine::Guarded([&] { f(args...); }); };
}

void ThinkingAnalyticsSystem::TrackTime(const std::string& eventName) {
    // With no SDK instance the call is dropped without an error; Track does the same.
    if (auto sdk = engine::sdk::AnalyticsSdk::Instance()) sdk->TimeEvent(eventName);
}

void ThinkingAnalyticsSystem::Track(const std::string& eventName, const Properties& properties) {
    if (auto sdk = engine::sdk::AnalyticsSdk::Instance()) sdk->Track(eventName, properties);
}

void ThinkingAnalyticsSystem::OnStart() {
    auto* manager = GameManager::Instance();
    // The existing component is looked for first, so a second start does not add another to the
    // same object.
    if (manager && manager->gameObject() && !manager->gameObject()->GetComponent<engine::sdk::AnalyticsSdkComponent>())
        manager->gameObject()->AddComponent<engine::sdk::AnalyticsSdkComponent>()->set_hideFlags(engine::HideFlags::HideAndDontSave);
    // The SDK is started and identified before the listeners exist, so a bus message can't be
    // tracked under an unset identity.
    InitSdk();
    AddListeners();
}

void ThinkingAnalyticsSystem::InitSdk() {
    auto sdk = engine::sdk::AnalyticsSdk::Instance();
    if (!sdk) return;
    auto* manager = GameManager::Instance();
    sdk->StartThinkingAnalytics(m_AppId, m_ServerUrl);
    // Logging needs both the manager's debug state and the setting; without a manager it stays
    // off.
    sdk->EnableLog(manager && manager->debug() && m_EnableLog);
    const std::string tag = Tag();
    // The identity joins device and tag: device "abc" with tag "beta" gives "abc_beta", and an
    // empty tag gives "abc_".
    sdk->Identify(engine::Format("{0}_{1}", sdk->GetDeviceId(), tag));
    sdk->EnableAutoTrack(engine::sdk::APP_START | engine::sdk::APP_END | engine::sdk::APP_CRASH | engine::sdk::APP_INSTALL);
    sdk->EnableThirdPartySharing(m_ShareType);
    // Set before the first-time event below, so that event carries s_id too.
    sdk->SetSuperProperties({{"s_id", tag}});
    sdk->TrackFirst("game_device");
}

void ThinkingAnalyticsSystem::AddListeners() {
    // Callback is deduced from the argument, which is why callers wrap their lambdas in a named
    // callback type: adding and removing must go through the same MessengerEvent. The event name
    // is kept as a view, so its text must outlive the listener.
    auto listen = [this]<typename Callback>(std::string_view event, Callback handler) {
        MessengerEvent<Callback>::AddListener(event, handler);
        m_Listeners.push_back({event, [event, handler] { MessengerEvent<Callback>::RemoveListener(event, handler); }});
    };
    // Holds a copy of listen and the bare name pointer, so names passed here must be literals or
    // live as long.
    auto timer = [this, listen](std::string_view event, const char* name) {
        listen(event, MessengerEventCallback(Guard([this, name] { TrackTime(name); })));
    };
    auto plain = [this, listen](std::string_view event, const char* name) {
        listen(event, MessengerEventCallback(Guard([this, name] { Track(name); })));
    };

    // Sends one event at once to mark that the step was reached, then starts the timer for the
    // event sent at its end.
    listen(MessengerType::ON_ADDRESSABLE_INIT_START, MessengerEventCallback(Guard([this] {
               Track("game_addressable_before");
               TrackTime("game_addressable");
           })));
    listen(MessengerType::ON_ADDRESSABLE_INIT_END,
           AddressableInitEndCallback(Guard([this](AsyncOperationStatus status, std::exception_ptr error) {
               // Any status other than Succeeded is reported as a failure, but the exception text
               // is sent just for Failed.
               bool failed = status == AsyncOperationStatus::Failed;
               Track("game_addressable", {{"result", std::string(Result(status == AsyncOperationStatus::Succeeded))},
                                          {"exception", failed ? Message(error) : std::string()}});
           })));
    timer(MessengerType::ON_AIHELP_INIT_START, "game_aihelp");
    plain(MessengerType::ON_AIHELP_INIT_END, "game_aihelp");
    timer(MessengerType::ON_RESOURCES_UPDATE_START, "game_update");
    listen(MessengerType::ON_RESOURCES_UPDATE_END,
           ResourcesUpdateEndCallback(Guard([this](bool result, int updateType, std::shared_ptr<const VersionInfo> info) {
               // A missing version info becomes a default one, so the event is still sent with its
               // full set of properties.
               VersionInfo reply = info ? *info : VersionInfo();
               Track("game_update",
                     {{"cur_version", Corvane::Addressable::AddressableManager::ResVersion()},
                      {"latest_version", reply.res_ver},
                      {"result", std::string(Result(result))},
                      {"type", std::int64_t{updateType}},
                      {"url", reply.GetAppUpdateUrl()},
                      {"size", std::int64_t{reply.package_size}},
                      {"is_setting", reply.quality >= 1 && reply.quality <= 3},
                      {"quality_lv", std::int64_t{static_cast<int>(CV::Performance::PerformanceSuggestion::GetPerformanceLevel())}},
                      {"cpu_name", engine::device::SystemInfo::Get().processorType},
                      {"gpu_name", CV::Performance::PerformanceSuggestion::GetGPUName()}});
           })));
    timer(MessengerType::ON_VERSION_REQUEST_START, "game_update_request");
    listen(MessengerType::ON_VERSION_REQUEST_END,
           VersionRequestEndCallback(Guard([this](std::string url, engine::web::WebRequestResult result, int code, std::string message) {
               Track("game_update_request", {{"url", url},
                                             {"result", std::string(Result(result == engine::web::WebRequestResult::Success))},
                                             {"code", std::int64_t{code}},
                                             {"message", message}});
           })));
    timer(MessengerType::ON_UPDATE_DOWNLOAD_START, "game_update_download");
    listen(MessengerType::ON_UPDATE_DOWNLOAD_END,
           UpdateDownloadEndCallback(Guard([this](AsyncOperationStatus status, std::string message, std::exception_ptr error) {
               // Unlike the addressable event, the exception text is sent whatever the status; a
               // null error gives an empty text.
               Track("game_update_download", {{"result", std::string(Result(status == AsyncOperationStatus::Succeeded))},
                                              {"message", message},
                                              {"exception", Message(error)}});
           })));
    listen(MessengerType::ON_BTN_RELEASE, BtnReleaseCallback(Guard([this](std::string btnType, bool immediately) {
               // Tracked before the flush below, so an immediate release sends this click along
               // with what is queued.
               Track("base_btn_click", {{"btn_type", btnType}});
               if (!immediately) return;
               if (auto sdk = engine::sdk::AnalyticsSdk::Instance()) sdk->Flush();
           })));
    timer(MessengerType::ON_PRELOAD_START, "game_preload");
    plain(MessengerType::ON_PRELOAD_END, "game_preload");
    timer(MessengerType::ON_LUA_INIT_START, "game_lua_init");
    listen(MessengerType::ON_LUA_INIT_END, LuaInitEndCallback(Guard([this](std::exception_ptr error) {
               // A null error is what counts as success here.
               Track("game_lua_init", {{"result", std::string(Result(!error))}, {"exception", Message(error)}});
           })));
}

void ThinkingAnalyticsSystem::RemoveListeners() {
    // The list is emptied before the removers run, so a repeated call finds nothing to remove.
    auto listeners = std::move(m_Listeners);
    m_Listeners.clear();
    for (auto& listener : listeners) listener.remove();
}

// The handlers hold a raw pointer to this system, so they must leave the bus before it is freed.
void ThinkingAnalyticsSystem::OnDestroyed() { RemoveListeners(); }

void ThinkingAnalyticsStartup::Deserialize(const nlohmann::json& data) {
    SystemStartup::Deserialize(data);
    using engine::serialized::Read;
    Read(data, "m_AppId", m_AppId);
    Read(data, "m_ServerUrl", m_ServerUrl);
    Read(data, "m_EnableLog", m_EnableLog);
    // The enum is read through an int that starts at the current value, and is assigned only when
    // Read reports true.
    int shareType = static_cast<int>(m_ShareType);
    if (Read(data, "m_ShareType", shareType)) m_ShareType = static_cast<TAThirdPartyShareType>(shareType);
}

// The settings are copied before the system is returned, because InitSdk reads them during
// OnStart.
CV::SystemBase* ThinkingAnalyticsStartup::CreateSystem(CV::GameManager&) {
    auto* system = CV::SystemBase::Create<ThinkingAnalyticsSystem>();
    system->m_AppId = m_AppId;
    system->m_ServerUrl = m_ServerUrl;
    system->m_EnableLog = m_EnableLog;
    system->m_ShareType = m_ShareType;
    return system;
}

}  // namespace Quorv::ThinkingAnalytics
