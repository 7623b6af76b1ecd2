// The outside services' face to the scripts.
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/SupportChatSdk.h"
#include "net/services/AIHelpManager.h"
#include "net/services/BuglyManager.h"
#include "net/services/aihelp/AIHelpSystem.h"
#include "net/services/bugly/BuglySystem.h"
#include "net/services/firebase/FirebaseSystem.h"
#include "net/services/ServiceSystems.h"
#include "net/services/firebase/FirebaseManager.h"
#include "net/services/thinkinganalytics/ThinkingAnalyticsSystem.h"

// Event property values cross as Lua strings, booleans, integers and floats.
template <>
struct engine::lua::Stack<engine::sdk::PropertyValue> {
    using V = engine::sdk::PropertyValue;
    // Tests the actual type, because lua_isstring and lua_isnumber also accept values that merely
    // convert: the string "12" must stay a string. Nil and tables give 0.
    static int Match(lua_State* L, int i) {
        int t = lua_type(L, i);
        return t == LUA_TSTRING || t == LUA_TBOOLEAN || t == LUA_TNUMBER ? 1 : 0;
    }
    static V Check(lua_State* L, int i) {
        switch (lua_type(L, i)) {
            case LUA_TBOOLEAN: return V(lua_toboolean(L, i) != 0);
            case LUA_TNUMBER:
                // Lua's integer subtype is kept: 3 crosses as a 64-bit integer and 3.0 as a
                // double.
                if (lua_isinteger(L, i)) return V(static_cast<std::int64_t>(lua_tointeger(L, i)));
                return V(static_cast<double>(lua_tonumber(L, i)));
            case LUA_TSTRING: {
                // The explicit length keeps zero bytes inside the string. The value is known to be
                // a string here, so lua_tolstring does not convert it in place, which would upset
                // a table traversal if it were a key.
                std::size_t n = 0;
                const char* s = lua_tolstring(L, i, &n);
                return V(std::string(s, n));
            }
            default: ThrowExpected(L, i, "string, boolean or number");
        }
    }
    static void Push(lua_State* L, const V& v) {
        std::visit(
            [L](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                // The type is picked at compile time for each alternative. Booleans and integers
                // need their own branches, since the last one casts to a Lua float and would turn
                // true into 1.0.
                if constexpr (std::is_same_v<T, std::string>) lua_pushlstring(L, x.data(), x.size());
                else if constexpr (std::is_same_v<T, bool>) lua_pushboolean(L, x);
                else if constexpr (std::is_same_v<T, std::int64_t>) lua_pushinteger(L, static_cast<lua_Integer>(x));
                else lua_pushnumber(L, static_cast<lua_Number>(x));
            },
            v);
    }
    static std::string Name(lua_State*) { return "string, boolean or number"; }
};

namespace CV {

namespace {

using engine::lua::Env;
using engine::lua::Function;
using PropertyMap = std::map<std::string, engine::sdk::PropertyValue>;

// An absent map gives an empty list. The entries come out sorted by key, with each key once,
// because the source is a std::map.
engine::sdk::Properties ToProperties(const std::optional<PropertyMap>& map) {
    engine::sdk::Properties out;
    if (map) out.assign(map->begin(), map->end());
    return out;
}

// A Lua function held by C++ callbacks; a dead environment makes it a no-op.
template <typename Sig>
auto Shared(Function<Sig> fn) {
    // std::function needs a target it can copy; through the shared_ptr all copies of a callback
    // refer to the same Function object.
    return std::make_shared<Function<Sig>>(std::move(fn));
}

// Builds the script classes service by service. Most functions forward to the static facades,
// which choose the registered system; ShowConversation and the analytics calls go straight to the
// SDK. Lua functions that C++ calls later are wrapped with Shared and tested before each call.
void BindServices(Env& env) {
    // The systems reach the scripts as their framework objects; a facade holding a system of
    // another kind (a test double) reads as nil.
    using Bugly::BuglyManager;
    using Bugly::BuglySystem;
    env.Class<BuglySystem>("CV.Bugly.BuglySystem")
        .Property("isInitialized", [](const BuglySystem& s) { return s.isInitialized(); })
        .Method("SetUserId", &BuglySystem::SetUserId)
        .Method("SetScene", &BuglySystem::SetScene)
        .Method("SetUserData", &BuglySystem::SetUserData);
    env.Class<BuglyManager>("CV.Bugly.BuglyManager")
        .StaticProperty(
            "buglySystem", [] { return dynamic_cast<BuglySystem*>(BuglyManager::buglySystem()); },
            [](BuglySystem* system) { BuglyManager::set_buglySystem(system); })
        .Function("IsInitialized", &BuglyManager::IsInitialized)
        .Function("SetUserId", &BuglyManager::SetUserId)
        .Function("SetScene", &BuglyManager::SetScene)
        .Function("SetUserData", &BuglyManager::SetUserData);
    // This sets a plain field on the class table, so it must run after the class is bound. The
    // text repeats BuglyManager::RESOURCE_VERSION, and the two have to be changed together.
    env.DoString("CV.Bugly.BuglyManager.RESOURCE_VERSION = 'resversion'", "=bindings");

    using Quorv::AIHelp::AIHelpManager;
    using Quorv::AIHelp::AIHelpSystem;
    env.Class<AIHelpSystem>("Quorv.AIHelp.AIHelpSystem")
        .Property("isInitialized", [](const AIHelpSystem& s) { return s.isInitialized(); });
    env.Class<AIHelpManager>("Quorv.AIHelp.AIHelpManager")
        .StaticProperty(
            "aiHelpSystem", [] { return dynamic_cast<AIHelpSystem*>(AIHelpManager::aiHelpSystem()); },
            [](AIHelpSystem* system) { AIHelpManager::set_aiHelpSystem(system); })
        .StaticProperty("isInitialized", &AIHelpManager::isInitialized)
        .Function("Initialize", &AIHelpManager::Initialize)
        .Function("StartUnreadMessageCountPolling", [](Function<void(int)> fn) {
            // The callback can outlive this binding call, so it owns the Lua function instead of
            // referring to the argument.
            AIHelpManager::StartUnreadMessageCountPolling([fn = Shared(std::move(fn))](int count) {
                // Tested at each call, because a count may arrive after the Lua environment has
                // closed.
                if (*fn) (*fn)(count);
            });
        })
        // Opens the support chat's conversation at an entrance of the service's console.
        .Function("ShowConversation", [](const std::string& entranceId) {
            // IAIHelpSystem has no call for this, so it goes to the SDK directly and must check
            // for itself that the chat has been initialised. Without that, or without an SDK,
            // nothing opens.
            if (!AIHelpManager::isInitialized()) return;
            if (auto sdk = engine::sdk::SupportChatSdk::Instance()) sdk->ShowConversation(entranceId);
        });

    using Quorv::Firebase::FirebaseManager;
    using Quorv::Firebase::FirebaseSDKUser;
    // Scripts create users through a shared_ptr, the same form in which LogInCallback below takes
    // them.
    env.Class<FirebaseSDKUser>("Quorv.Firebase.FirebaseSDKUser")
        .Constructor([] { return std::make_shared<FirebaseSDKUser>(); })
        .Field("ProviderId", &FirebaseSDKUser::ProviderId)
        .Field("Token", &FirebaseSDKUser::Token)
        .Field("UserId", &FirebaseSDKUser::UserId);
    using Quorv::Firebase::FirebaseSystem;
    // Bound so that the App properties of the system and the manager have a script class to be
    // returned as.
    env.Class<engine::sdk::FirebaseApp>("engine.sdk.FirebaseApp").Field("name", &engine::sdk::FirebaseApp::name);
    env.Class<FirebaseSystem>("Quorv.Firebase.FirebaseSystem")
        .Property("App", [](const FirebaseSystem& s) { return s.App(); });
    env.Class<FirebaseManager>("Quorv.Firebase.FirebaseManager")
        .StaticProperty("isTokenInitialized", &FirebaseManager::isTokenInitialized)
        .StaticProperty("App", [] { return FirebaseManager::App(); })
        .StaticProperty(
            "firebaseSystem", [] { return dynamic_cast<FirebaseSystem*>(FirebaseManager::firebaseSystem()); },
            [](FirebaseSystem* system) { FirebaseManager::set_firebaseSystem(system); })
        .Function("InvokeToken", &FirebaseManager::InvokeToken)
        .Function("LogInCallback",
                  [](std::shared_ptr<FirebaseSDKUser> user, std::optional<std::string> error) {
                      // A missing or nil error arrives as an empty optional, which stays distinct
                      // from an error with empty text.
                      FirebaseManager::LogInCallback(std::move(user), std::move(error));
                  })
        .Function("GetTokenAsync", [](Function<void(std::string)> fn) {
            // The token comes through a callback and not as a return value, so the Lua function is
            // kept in a shared holder until then.
            FirebaseManager::GetTokenAsync([fn = Shared(std::move(fn))](const std::string& token) {
                if (*fn) (*fn)(token);
            });
        })
        .Function("LogInGoogle", &FirebaseManager::LogInGoogle)
        .Function("LogInFacebook", &FirebaseManager::LogInFacebook)
        .Function("LogInAnonymously", &FirebaseManager::LogInAnonymously)
        .Function("NewAnonymousGuid", &FirebaseManager::NewAnonymousGuid)
        .Function("ResetAnonymousUser", &FirebaseManager::ResetAnonymousUser)
        .Function("UpdateAnonymousUser", &FirebaseManager::UpdateAnonymousUser)
        .Function("LogEvent", [](const std::string& name, std::optional<PropertyMap> parameters) {
            // Parameters may be left out: a call with just a name logs the same as one with an
            // empty table.
            FirebaseManager::LogEvent(name, parameters.value_or(PropertyMap()));
        })
        .Function("LogFacebookEvent", [](const std::string& name, std::optional<PropertyMap> parameters) {
            FirebaseManager::LogFacebookEvent(name, parameters.value_or(PropertyMap()));
        })
        .StaticEvent("OnLogInCallback", &FirebaseManager::OnLogInCallback);

    using Quorv::ThinkingAnalytics::ThinkingAnalyticsDynamicSuperProperties;
    env.Class<ThinkingAnalyticsDynamicSuperProperties>("Quorv.ThinkingAnalytics.ThinkingAnalyticsDynamicSuperProperties")
        .Constructor([](Function<PropertyMap()> fn) {
            // Wraps a Lua function as a property provider: each request runs the function again,
            // so the values are those of that moment and not of the construction.
            return std::make_shared<ThinkingAnalyticsDynamicSuperProperties>([fn = Shared(std::move(fn))] {
                // With the Lua environment gone the provider still answers, with an empty list, so
                // its caller needs no special case.
                return *fn ? ToProperties((*fn)()) : engine::sdk::Properties();
            });
        })
        .Method("GetDynamicSuperProperties", [](ThinkingAnalyticsDynamicSuperProperties& p) {
            // The list becomes a map, which crosses as a Lua table; a key that occurs twice in the
            // list appears once.
            auto properties = p.GetDynamicSuperProperties();
            return PropertyMap(properties.begin(), properties.end());
        });

    // The analytics calls the scripts make themselves.
    struct ThinkingAnalyticsSdk {};
    // The empty struct only gives the binder a C++ type to name; everything here is static and no
    // instance is made. Each call fetches the SDK anew, so calls made while none is installed are
    // dropped quietly.
    env.Class<ThinkingAnalyticsSdk>("Quorv.ThinkingAnalytics.ThinkingAnalyticsSdk")
        .Function("Track", [](const std::string& name, std::optional<PropertyMap> properties) {
            // Omitted properties become an empty list through ToProperties, so the event is still
            // tracked.
            if (auto sdk = engine::sdk::AnalyticsSdk::Instance()) sdk->Track(name, ToProperties(properties));
        })
        .Function("TimeEvent", [](const std::string& name) {
            if (auto sdk = engine::sdk::AnalyticsSdk::Instance()) sdk->TimeEvent(name);
        })
        .Function("Flush", [] {
            if (auto sdk = engine::sdk::AnalyticsSdk::Instance()) sdk->Flush();
        })
        .Function("GetDistinctId", [] {
            auto sdk = engine::sdk::AnalyticsSdk::Instance();
            // Without an SDK the scripts get an empty string and not nil, so they can use the
            // result as a string without a check.
            return sdk ? sdk->GetDistinctId() : std::string();
        })
        .Function("SetDynamicSuperProperties", [](std::shared_ptr<ThinkingAnalyticsDynamicSuperProperties> provider) {
            // The provider is moved on, so this binding keeps no reference of its own.
            if (auto sdk = engine::sdk::AnalyticsSdk::Instance()) sdk->SetDynamicSuperProperties(std::move(provider));
        });
}

}  // namespace

// Called at the end of RegisterServiceSystems. It only adds the function to the binder list; the
// classes are made when BindServices runs with an Env.
void RegisterServicesLua() { engine::lua::Binders::Add(&BindServices); }

}  // namespace CV
