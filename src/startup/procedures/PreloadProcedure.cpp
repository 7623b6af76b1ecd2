#include "startup/procedures/PreloadProcedure.h"

#include <algorithm>

#include "engine/assets/Serialized.h"
#include "engine/content/Content.h"
#include "engine/content/Assets.h"
#include "engine/core/Debug.h"
#include "framework/events/MessengerEvents.h"
#include "framework/events/MessengerType.h"
#include "startup/content/AddressableManager.h"
#include "startup/loading/ILoginPanel.h"
#include "startup/localization/CvLocalizeUtil.h"
#include "startup/procedures/CodeModuleLoader.h"
#include "startup/procedures/PreloadConfigs.h"
#include "startup/remote/PreloadProcessor.h"

namespace CV {

using Corvane::Addressable::AddressableManager;
using Corvane::Addressable::PreloadProcessor;

void HTAssemblyInfo::Deserialize(const nlohmann::json& data) {
    engine::serialized::Read(data, "AssemblyOrders", AssemblyOrders);
    engine::serialized::Read(data, "AotAssemblies", AotAssemblies);
}

void PreloadProcedure::Deserialize(const nlohmann::json& data) {
    ProcedureBase::Deserialize(data);
    using engine::serialized::Read;
    Read(data, "m_Labels", m_Labels);
    Read(data, "m_HTAssemblyInfoAddress", m_HTAssemblyInfoAddress);
    Read(data, "m_LoadCodeModules", m_LoadCodeModules);
    Read(data, "m_CodeModulePublicKey", m_CodeModulePublicKey);
}

float PreloadProcedure::GetPreloadProgress() {
    ++m_PreloadCount;
    return std::min(static_cast<float>(m_PreloadCount) * 0.04f, 0.98f);
}

void PreloadProcedure::UpdateTips(const std::string& text, float progress) {
    UpdateMessage(text);
    UpdateProgress(progress);
}

void PreloadProcedure::UpdateMessage(const std::string& text) { ILoginPanel::ShowTips(text); }

void PreloadProcedure::UpdateProgress(float progress) { ILoginPanel::ShowProgress(progress); }

bool PreloadProcedure::IsPreloadDone() const {
    return std::all_of(m_PreloadDone.begin(), m_PreloadDone.end(), [](const auto& entry) { return entry.second; });
}

engine::Routine PreloadProcedure::Execute(GameManager&) {
    MessengerEvent<MessengerEventCallback>::Broadcast(MessengerType::ON_PRELOAD_START);
    UpdateTips(CvLocalizeUtil::GetLocalizeString("Errors_dec41"), 0);
    for (const std::string& label : m_Labels) m_PreloadDone[label] = false;

    engine::content::AsyncOperationHandle<std::shared_ptr<engine::content::DataAsset>> infoHandle;
    if (!m_HTAssemblyInfoAddress.empty() && AddressableManager::HasStringKeyAsset(m_HTAssemblyInfoAddress)) {
        infoHandle = engine::content::Content::LoadAssetAsync<engine::content::DataAsset>(m_HTAssemblyInfoAddress);
        // Named awaiters: GCC 12 may destroy a temporary of a co_await expression twice.
        engine::WaitUntil loaded([&infoHandle] { return !infoHandle.IsValid() || infoHandle.IsDone(); });
        co_await loaded;
        auto asset = infoHandle.Status() == engine::content::AsyncOperationStatus::Succeeded ? infoHandle.Result() : nullptr;
        m_htAssemblyInfo = asset ? asset->objectAs<HTAssemblyInfo>() : nullptr;
        if (!m_htAssemblyInfo) engine::Debug::Log("load ht as info failed with " + m_HTAssemblyInfoAddress);
    } else {
        engine::Debug::Log("HTAssemblyInfo Address:[" + m_HTAssemblyInfoAddress + "] not need load");
    }

    if (!m_Labels.empty()) {
        PreloadProcessor::Instance().ProcessPreloadAsync(
            m_Labels, [this](const std::string& label, PreloadProcessor::ObjectMap& objs) { ProcessPreloadObjects(label, &objs); });
    }
    engine::WaitUntil preloaded([this] {
        UpdateProgress(GetPreloadProgress());
        return IsPreloadDone();
    });
    co_await preloaded;
    if (infoHandle.IsValid()) infoHandle.Release();
    UpdateProgress(1);
    MessengerEvent<MessengerEventCallback>::Broadcast(MessengerType::ON_PRELOAD_END);
}

void PreloadProcedure::LoadCodeModules(std::unordered_map<std::string, std::string>& objs) {
    if (!m_LoadCodeModules) {
        engine::Debug::LogWarning("hot-update code modules arrived but loading them is switched off");
        return;
    }
    CodeModuleLoader loader(m_CodeModulePublicKey);
    for (const std::string& name : m_htAssemblyInfo->AssemblyOrders) {
        auto bytes = objs.find(name);
        if (bytes == objs.end()) {
            engine::Debug::LogError("not found ht assembly [" + name + "]");
            continue;
        }
        auto signature = objs.find(CodeModuleLoader::SignatureName(name));
        loader.Load(name, bytes->second, signature == objs.end() ? std::string_view() : std::string_view(signature->second));
    }
}

void PreloadProcedure::ProcessPreloadObjects(const std::string& label, std::unordered_map<std::string, std::string>* objs) {
    if (label.empty()) return;
    if (!objs) {
        m_PreloadDone[label] = true;
        return;
    }
    if (label == kCodeModuleLabel && m_htAssemblyInfo) {
        LoadCodeModules(*objs);
    } else {
        PreloadConfigs& store = PreloadConfigs::Instance();
        int inserted = 0;
        for (auto& [name, bytes] : *objs) {
            store.InsertConfig(label, name, bytes);
            if (++inserted % 100 == 0) UpdateProgress(GetPreloadProgress());
        }
    }
    m_PreloadDone[label] = true;
    PreloadProcessor::Instance().Release(label);
}

}  // namespace CV
