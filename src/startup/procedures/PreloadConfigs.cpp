#include "startup/procedures/PreloadConfigs.h"

#include "lua/LuaSystem.h"

namespace CV {

PreloadConfigs& PreloadConfigs::Instance() {
    static PreloadConfigs s_Instance;
    return s_Instance;
}

PreloadConfigs::PreloadConfigs() {
    m_Configs.reserve(4);
    Lua::LuaManager::luaCustomLoader = this;
}

bool PreloadConfigs::InsertConfig(const std::string& label, const std::string& name, std::string bytes) {
    auto it = m_Configs.find(label);
    if (it == m_Configs.end()) {
        it = m_Configs.emplace(label, std::unordered_map<std::string, std::string>()).first;
        // Sized for what a label holds, so filling it does not grow it step by step.
        if (label == "lua") it->second.reserve(4096);
        else if (label == "protos") it->second.reserve(128);
    }
    return it->second.emplace(name, std::move(bytes)).second;
}

std::optional<std::string> PreloadConfigs::GetConfig(const std::string& label, const std::string& name) const {
    auto it = m_Configs.find(label);
    if (it == m_Configs.end()) return std::nullopt;
    auto entry = it->second.find(name);
    if (entry == it->second.end()) return std::nullopt;
    return entry->second;
}

const std::unordered_map<std::string, std::string>* PreloadConfigs::GetConfigs(const std::string& label) const {
    auto it = m_Configs.find(label);
    return it == m_Configs.end() ? nullptr : &it->second;
}

void PreloadConfigs::UnloadConfig(const std::string& label, const std::string& name) {
    if (auto it = m_Configs.find(label); it != m_Configs.end()) it->second.erase(name);
}

void PreloadConfigs::RemoveConfigs(const std::string& label) { m_Configs.erase(label); }

std::optional<std::string> PreloadConfigs::GetLuaData(const std::string& modulePath) { return GetConfig("lua", modulePath); }

void PreloadConfigs::RemoveLuaData(const std::string& modulePath) { UnloadConfig("lua", modulePath); }

}  // namespace CV
