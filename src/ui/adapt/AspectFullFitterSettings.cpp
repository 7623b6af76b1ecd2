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
    // Without the asset the defaults serve the whole run (ResetInstance drops them).
    static AspectFullFitterSettings* s_Made = nullptr;
    s_Made = engine::Object::Create<AspectFullFitterSettings>();
    s_Made->set_name(kAssetPath);
    s_Made->m_Made = true;
    return s_Made;
}

void AspectFullFitterSettings::ResetInstance() {
    AspectFullFitterSettings* settings = s_Instance.Get();
    s_Instance.Reset();
    if (settings && settings->m_Made) engine::Object::DestroyImmediate(settings);
}

void AspectFullFitterSettings::set_AspectRatio(float value) {
    if (engine::Mathf::Approximately(m_AspectRatio, value)) return;
    m_AspectRatio = value;
    ScreenAdapter::ForceUpdate();
}

void AspectFullFitterSettings::Deserialize(const nlohmann::json& data) {
    engine::ScriptableObject::Deserialize(data);
    engine::serialized::Read(data, "m_AspectRatio", m_AspectRatio);
}

}  // namespace CV::UISystem
