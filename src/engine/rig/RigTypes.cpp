#include "engine/rig/RigTypes.h"

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/rig/CameraBrain.h"
#include "engine/render/RenderTypes.h"
#include "engine/rig/VirtualCamera.h"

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
}

}  // namespace engine::rig
