#pragma once
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/AsyncOperation.h"
#include "framework/Startup.h"

namespace CV {

class CodeModuleLoader;

// Names the hot-update code modules in the order they load.
class HTAssemblyInfo : public engine::ScriptableObject {
public:
    ENGINE_TYPE_NAME("CV.HTAssemblyInfo")
    std::vector<std::string> AssemblyOrders;
    std::vector<std::string> AotAssemblies;
    void Deserialize(const nlohmann::json& data) override;
};

// Fills the chunk store with the text assets of its labels, and loads the hot-update code
// modules of "htassembly" when code-module loading is switched on.
class PreloadProcedure : public ProcedureBase {
public:
    ENGINE_TYPE_NAME("CV.PreloadProcedure")
    static constexpr const char* kCodeModuleLabel = "htassembly";

    std::vector<std::string> m_Labels;
    std::string m_HTAssemblyInfoAddress;
    // Native code is loaded only when this is on and its signature verifies against the key.
    bool m_LoadCodeModules = false;
    std::string m_CodeModulePublicKey;

    const std::vector<std::string>& labels() const { return m_Labels; }
    void Deserialize(const nlohmann::json& data) override;
    engine::Routine Execute(GameManager& manager) override;

    void ProcessPreloadObjects(const std::string& label, std::unordered_map<std::string, std::string>* objs);
    bool IsPreloadDone() const;

    static float GetPreloadProgress();
    static void UpdateTips(const std::string& text, float progress);
    static void UpdateMessage(const std::string& text);
    static void UpdateProgress(float progress);
    static void ResetProgressForTests() { m_PreloadCount = 0; }

private:
    void LoadCodeModules(std::unordered_map<std::string, std::string>& objs);

    std::map<std::string, bool> m_PreloadDone;
    HTAssemblyInfo* m_htAssemblyInfo = nullptr;
    static inline int m_PreloadCount = 0;
};

}  // namespace CV
