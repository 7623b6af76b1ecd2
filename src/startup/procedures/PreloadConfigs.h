#pragma once
// The chunk store: label, then entry name, then bytes. The source of every Lua module the
// scripts require; the scripts read the other labels ("protos") from it directly.
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "lua/loader/ILuaCustomLoader.h"

namespace CV {

class PreloadConfigs final : public Lua::ILuaCustomLoader {
public:
    // Created at first use and kept for the whole process; it becomes the Lua host's source.
    static PreloadConfigs& Instance();

    // False (the stored bytes kept) when the name is present already.
    bool InsertConfig(const std::string& label, const std::string& name, std::string bytes);
    std::optional<std::string> GetConfig(const std::string& label, const std::string& name) const;
    const std::unordered_map<std::string, std::string>* GetConfigs(const std::string& label) const;
    void UnloadConfig(const std::string& label, const std::string& name);
    void RemoveConfigs(const std::string& label);

    std::optional<std::string> GetLuaData(const std::string& modulePath) override;
    void RemoveLuaData(const std::string& modulePath) override;
    void Dispose() {}

    // Tests: forgets every label.
    void Clear() { m_Configs.clear(); }

private:
    PreloadConfigs();
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> m_Configs;
};

}  // namespace CV
