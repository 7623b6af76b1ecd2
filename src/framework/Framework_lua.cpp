// The framework's face to the scripts.
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "framework/FrameworkTypes.h"
#include "framework/GameManager.h"
#include "framework/events/Messenger.h"
#include "framework/log/LogSystem.h"
#include "framework/utility/AESCBCCryptor.h"
#include "framework/utility/PathUtility.h"
#include "framework/utility/Permission.h"
#include "framework/utility/PlatformUtility.h"
#include "framework/utility/TimeUtility.h"
#include "framework/utility/VersionUtility.h"

namespace CV {

namespace {

using engine::lua::Env;
using engine::lua::Function;
using engine::lua::Ref;

// The reset-callback list seen from Lua as an event: a Lua function added runs as a
// callback that returns no routine, and the same function removes it again.
struct ResetEvent {
    using Handler = engine::Delegate<void()>;
    void Add(Handler handler) {
        GameManager::AddResetCallback(GameManager::ResetCallback(
            [handler]() {
                handler();
                return engine::Routine();
            },
            handler.key()));
    }
    bool Remove(const Handler& handler) {
        return GameManager::RemoveResetCallback(GameManager::ResetCallback([] { return engine::Routine(); }, handler.key()));
    }
};
ResetEvent s_ResetEvent;

// A Lua handler of an argument-less bus event; a dead environment makes it a no-op.
MessengerCallback<> BusHandler(Function<void()> fn) {
    engine::DelegateKey key = engine::lua::FunctionKey(fn.ref());
    return MessengerCallback<>(
        [fn = std::make_shared<Function<void()>>(std::move(fn))] {
            if (*fn) (*fn)();
        },
        key);
}

std::string Bytes(const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.end()); }

void BindFramework(Env& env) {
    env.Enum<GameState>("CV.GameState")
        .Value("None", GameState::None)
        .Value("Awake", GameState::Awake)
        .Value("Game", GameState::Game);

    env.Class<GameManager>("CV.GameManager")
        .StaticProperty("Instance", [] { return GameManager::Instance(); })
        .Property("debug", &GameManager::debug)
        .Property("state", &GameManager::state)
        .Function("ResetGame", &GameManager::ResetGame)
        .Function("Quit", &GameManager::Quit)
        .Method("Log", [](GameManager& m, const std::string& text) { m.Log(text); })
        .StaticEvent("onApplicationFocus", &GameManager::onApplicationFocus)
        .StaticEvent("onApplicationPause", &GameManager::onApplicationPause)
        .StaticEvent("onApplicationQuit", &GameManager::onApplicationQuit)
        .StaticEvent("onApplicationReset", &s_ResetEvent);

    env.Class<Messenger>("CV.Messenger")
        .Function("AddListener",
                  [](const std::string& name, Function<void()> fn) { Messenger::AddListener<>(name, BusHandler(std::move(fn))); })
        .Function("RemoveListener", [](const std::string& name, Function<void()> fn) {
            Messenger::RemoveListener<>(name, BusHandler(std::move(fn)));
        })
        .Function("Broadcast", [](const std::string& name) { Messenger::Broadcast<>(name); })
        .Function("MarkAsPermanent", [](const std::string& name) { Messenger::MarkAsPermanent(name); })
        .Function("Cleanup", &Messenger::Cleanup);

    using Log::LogLevel;
    using Log::LogManager;
    env.Enum<LogLevel>("CV.Log.LogLevel")
        .Value("Debug", LogLevel::Debug)
        .Value("Info", LogLevel::Info)
        .Value("Warning", LogLevel::Warning)
        .Value("Error", LogLevel::Error)
        .Value("Fatal", LogLevel::Fatal);
    // Scripts write whole texts; they reach the same log system as the client's lines.
    auto logClass = [&](const char* name) {
        env.Class<LogManager>(name)
            .StaticProperty("logEnabled", &LogManager::logEnabled, &LogManager::set_logEnabled)
            .StaticProperty("logLevel", &LogManager::logLevel, &LogManager::set_logLevel)
            .StaticProperty("writeLogFile", &LogManager::writeLogFile, &LogManager::set_writeLogFile)
            .StaticProperty("logFilePath", &LogManager::logFilePath)
            .StaticProperty("currentLogPath", &LogManager::currentLogPath)
            .Function("IsLogEnabled", &LogManager::IsLogEnabled)
            .Function("LogInfo", [](const std::string& t) { LogManager::LogInfo(t); })
            .Function("LogWarning", [](const std::string& t) { LogManager::LogWarning(t); })
            .Function("LogError", [](const std::string& t) { LogManager::LogError(t); })
            .Function("LogFatal", [](const std::string& t) { LogManager::LogFatal(t); })
            .Function("Log", [](LogLevel level, const std::string& t) { LogManager::Log(level, t, nullptr); });
    };
    logClass("CV.Log.LogManager");
    // The scripts also know the facade by its short name.
    env.DoString("CV.LogManager = CV.Log.LogManager", "=bindings");

    env.Class<PathUtility>("CV.PathUtility")
        .Function("GetPersistentDataPath", [](const std::string& p) { return PathUtility::GetPersistentDataPath(p).string(); })
        .Function("GetPersistentDataPath",
                  [](const std::string& a, const std::string& b) { return PathUtility::GetPersistentDataPath(a, b).string(); })
        .Function("IsChildOf", [](const std::string& p, const std::string& parent) { return PathUtility::IsChildOf(p, parent); });
    env.Class<PlatformUtility>("CV.PlatformUtility").Function("GetPlatformName", [] { return PlatformUtility::GetPlatformName(); });
    env.Class<SystemIdentifier>("CV.SystemIdentifier")
        .StaticProperty("deviceUniqueIdentifier", [] { return SystemIdentifier::deviceUniqueIdentifier(); });
    env.Class<Permission>("CV.Permission")
        .Function("HasUserAuthorizedPermission", &Permission::HasUserAuthorizedPermission)
        .Function("RequestUserPermission", [](int kind, std::function<void(bool)> callback) {
            Permission::RequestUserPermission(kind, std::move(callback));
        });
    env.Class<VersionUtility>("CV.VersionUtility")
        .Function("IsValid", &VersionUtility::IsValid)
        .Function("GetAppVersion", &VersionUtility::GetAppVersion);
    env.Class<Corvala::TimeUtility>("Corvala.TimeUtility")
        .StaticProperty("Current", &Corvala::TimeUtility::Current)
        .StaticProperty("UnixTimeStamp", &Corvala::TimeUtility::UnixTimeStamp)
        .StaticProperty("CurrentMilliseconds", &Corvala::TimeUtility::CurrentMilliseconds)
        .Function("Format", &Corvala::TimeUtility::Format);

    using Common::AESCBCCryptor;
    env.Class<AESCBCCryptor>("CV.Common.AESCBCCryptor")
        .Constructor([](int mode, const std::string& iv, const std::string& key) {
            return std::make_shared<AESCBCCryptor>(static_cast<AESCBCCryptor::Mode>(mode), iv, key);
        })
        .Method("Encrypt", [](AESCBCCryptor& c, std::span<const std::uint8_t> bytes) { return Bytes(c.Encrypt(bytes)); })
        .Method("Encrypt", [](AESCBCCryptor& c, std::span<const std::uint8_t> bytes, int offset, int length) {
            return Bytes(c.Encrypt(bytes, offset, length));
        })
        .Method("Decrypt", [](AESCBCCryptor& c, std::span<const std::uint8_t> bytes) { return Bytes(c.Decrypt(bytes)); })
        .Method("Decrypt", [](AESCBCCryptor& c, std::span<const std::uint8_t> bytes, int offset, int length) {
            return Bytes(c.Decrypt(bytes, offset, length));
        })
        .Method("UpdateEncryptIVnKey", [](AESCBCCryptor& c, std::span<const std::uint8_t> iv, std::span<const std::uint8_t> key) {
            c.UpdateEncryptIVnKey(iv, key);
        })
        .Method("UpdateDecryptIVnKey", [](AESCBCCryptor& c, std::span<const std::uint8_t> iv, std::span<const std::uint8_t> key) {
            c.UpdateDecryptIVnKey(iv, key);
        });
}

}  // namespace

void RegisterFrameworkLua() { engine::lua::Binders::Add(&BindFramework); }

}  // namespace CV
