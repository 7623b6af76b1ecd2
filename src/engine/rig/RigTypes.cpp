#include "engine/rig/RigTypes.h"

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/rig/CameraBrain.h"
#include "engine/render/RenderTypes.h"
#include "engine/rig/Light.h"
#include "engine/rig/VirtualCamera.h"

ENGINE_ENUM_NAMES(engine::LightType, {"Spot", 0}, {"Directional", 1}, {"Point", 2});

namespace engine::rig {

namespace {
using content::ComponentTypes;
using content::TemplateResolver;
using Json = nlohmann::json;

void ReadEnabled(Behaviour& b, const Json& j) {
    bool enabled = b.enabled();
    if (serialized::Read(j, "m_Enabled", enabled)) b.set_enabled(enabled);
}
}  // namespace

void RegisterRigTypes() {
    ComponentTypes::Register<VirtualCamera>(
        VirtualCamera::kTypeName,
        [](VirtualCamera& c, const Json& j, const TemplateResolver&) {
            ReadEnabled(c, j);
            int priority = c.priority();
            if (serialized::Read(j, "m_Priority", priority)) c.set_priority(priority);
        },
        [](const VirtualCamera& s, VirtualCamera& t, const content::CloneMap&) {
            t.set_priority(s.priority());
            t.set_enabled(s.enabled());
        });
    ComponentTypes::Register<CameraBrain>(
        CameraBrain::kTypeName, [](CameraBrain& c, const Json& j, const TemplateResolver&) { ReadEnabled(c, j); },
        [](const CameraBrain& s, CameraBrain& t, const content::CloneMap&) { t.set_enabled(s.enabled()); });
    render::RegisterRenderTypes();
    ComponentTypes::Register<Light>(
        Light::kTypeName,
        [](Light& l, const Json& j, const TemplateResolver&) {
            ReadEnabled(l, j);
            LightType type = l.type();
            if (serialized::Read(j, "m_Type", type)) l.set_type(type);
        },
        [](const Light& s, Light& t, const content::CloneMap&) {
            t.set_type(s.type());
            t.set_enabled(s.enabled());
        });
    ComponentTypes::Register<RenderSettings>(
        RenderSettings::kTypeName,
        [](RenderSettings& r, const Json& j, const TemplateResolver& resolver) {
            ObjRef<Light> sun;
            if (resolver.Read(j, "m_Sun", sun)) r.set_sun(sun.Get());
        },
        [](const RenderSettings& s, RenderSettings& t, const content::CloneMap& map) { t.set_sun(map.Map(ObjRef<Light>(s.sun())).Get()); });
}

}  // namespace engine::rig
