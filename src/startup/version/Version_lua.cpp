// The version check's face to the scripts: the game server's address (read-only) and the
// plain version comparison.
#include "engine/core/Object.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "framework/utility/VersionUtility.h"
#include "startup/version/VersionProcedure.h"
#include "startup/version/VersionTypes.h"

namespace CV {

namespace {

void BindVersion(engine::lua::Env& env) {
    env.Value<GameServer>("CV.VersionProcedure.GameServer")
        .Property("ip", [](const GameServer& s) { return s.ip; })
        .Property("port", [](const GameServer& s) { return s.port; })
        .Property("maintenanceUrl", [](const GameServer& s) { return s.maintenanceUrl; })
        .StaticProperty("Default", [] { return GameServer::Default; });

    env.Class<VersionProcedure>("CV.VersionProcedure")
        .Constructor([] { return engine::ObjRef<VersionProcedure>(engine::Object::Create<VersionProcedure>()); })
        .StaticProperty("IPAddress", [] { return VersionProcedure::IPAddress; })
        .StaticProperty("Server", [] { return VersionProcedure::Server; });

    // Adds to the class the framework publishes.
    env.Class<VersionUtility>("CV.VersionUtility")
        .Function("TryParse", [](const std::string& text) { return VersionUtility::TryParse(text); })
        .Function("GenerateVersion", [](const std::string& text) { return VersionUtility::GenerateVersion(text); })
        .Function("CompareVersion", [](const std::string& oldVersion, const std::string& newVersion) {
            return VersionUtility::CompareVersion(oldVersion, newVersion);
        });
}

}  // namespace

void RegisterVersionLua() { engine::lua::Binders::Add(&BindVersion); }

}  // namespace CV
