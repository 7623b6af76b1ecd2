// The chunk store's face to the scripts: they read "protos" and the other labels from it.
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "startup/procedures/PreloadConfigs.h"
#include "startup/procedures/StartupProcedures.h"

namespace CV {

namespace {

using Entries = std::unordered_map<std::string, std::string>;

// The store lives for the whole process; Lua's handle never owns it.
std::shared_ptr<PreloadConfigs> Store() { return std::shared_ptr<PreloadConfigs>(&PreloadConfigs::Instance(), [](PreloadConfigs*) {}); }

std::tuple<bool, std::optional<Entries>> GetConfigs(const PreloadConfigs& store, const std::string& label) {
    const Entries* entries = store.GetConfigs(label);
    if (!entries) return {false, std::nullopt};
    return {true, *entries};
}

void BindProcedures(engine::lua::Env& env) {
    env.Class<PreloadConfigs>("CV.PreloadConfigs")
        .StaticProperty("Instance", &Store)
        .Method("InsertConfig", [](PreloadConfigs& s, const std::string& label, const std::string& name, const std::string& bytes) {
            return s.InsertConfig(label, name, bytes);
        })
        .Method("GetConfig", [](const PreloadConfigs& s, const std::string& label, const std::string& name) { return s.GetConfig(label, name); })
        .Method("GetConfigs", &GetConfigs)
        .Method("UnloadConfig", [](PreloadConfigs& s, const std::string& label, const std::string& name) { s.UnloadConfig(label, name); })
        .Method("RemoveConfigs", [](PreloadConfigs& s, const std::string& label) { s.RemoveConfigs(label); })
        .Method("GetLuaData", [](PreloadConfigs& s, const std::string& path) { return s.GetLuaData(path); })
        .Method("RemoveLuaData", [](PreloadConfigs& s, const std::string& path) { s.RemoveLuaData(path); })
        .Method("Dispose", [](PreloadConfigs& s) { s.Dispose(); });
}

}  // namespace

void RegisterProceduresLua() { engine::lua::Binders::Add(&BindProcedures); }

}  // namespace CV
