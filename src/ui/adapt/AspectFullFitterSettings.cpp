/*
 * Provides the one settings object that holds the threshold ratio, and has the screen broadcast
 * again when the ratio is set to a new value. The constructor registers each new object in
 * s_Instance, so Instance looks there again after loading and ignores what Load returns.
 */
#include "ui/adapt/AspectFullFitterSettings.h"

#include "engine/assets/Resources.h"
#include "engine/assets/Serialized.h"
#include "engine/core/math/Mathf.h"
#include "ui/adapt/ScreenAdapter.h"

namespace CV::UISystem {

AspectFullFitterSettings* AspectFullFitterSettings::Instance() {
    if (AspectFullFitterSettings* settings = s_Instance.Get(); settings && !settings->IsDestroying()) return settings;
    engine::Resources::Load<AspectFullFitterSettings>(kAssetPath);
    if (AspectFullFitterSettings* settings = s_Instance.Get(); settings && !settings->IsDestroying()) return settings;
    auto* empty = engine::Object::Create<AspectFullFitterSettings>();
    empty->set_name(kAssetPath);
    // Marks an object made here, so that ResetInstance destroys it but leaves a loaded asset
    // alone.
    empty->m_Made = true;
    return empty;
}

void AspectFullFitterSettings::ResetInstance() {
    AspectFullFitterSettings* settings = s_Instance.Get();
    s_Instance.Reset();
    if (settings && settings->m_Made) engine::Object::DestroyImmediate(settings);
}

void AspectFullFitterSettings::set_AspectRatio(float value) {
    if (engine::Mathf::Approximately(m_AspectRatio, value)) return;
    m_AspectRatio = value;
    // Listeners run inside this call and read the ratio back, so it has to be stored first.
    ScreenAdapter::ForceUpdate();
}

void AspectFullFitterSettings::Deserialize(const nlohmann::json& data) {
    engine::ScriptableObject::Deserialize(data);
    engine::serialized::Read(data, "m_AspectRatio", m_AspectRatio);
}

}  // namespace CV::UISystem
