/*
 * Connects the rig's components to scene data and to cloning. The Convert overloads read the value
 * types from JSON, and RegisterRigTypes gives each component a reader that fills it from data and
 * a copier that carries its settings to a clone. The two virtual cameras share helpers for
 * priority, enabled switch and targets. A new setting needs a line in both the reader and the
 * copier, or it is lost from data or from clones.
 */
#include "engine/rig/RigTypes.h"

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/CameraComponentBase.h"
#include "engine/rig/CameraShotClip.h"
#include "engine/rig/FreeLook.h"
#include "engine/rig/RigSerialization.h"
#include "engine/rig/VirtualCamera.h"

// The numbers have to agree with the values of the enums themselves, and a new enum value needs
// its name added here before data can use it.
ENGINE_ENUM_NAMES(engine::rig::AxisState::SpeedMode, {"MaxSpeed", 0}, {"InputValueGain", 1});
ENGINE_ENUM_NAMES(engine::rig::BlendDefinition::Style, {"Cut", 0}, {"EaseInOut", 1});
ENGINE_ENUM_NAMES(engine::rig::CameraBrain::UpdateMethod, {"LateUpdate", 0}, {"ManualUpdate", 1});

namespace engine::rig {

using Json = nlohmann::json;

// Returns false and leaves out untouched when j is not an object.
bool Convert(const Json& j, LensSettings& out) {
    if (!j.is_object()) return false;
    // Starting from the current value makes partial data work: {"FieldOfView": 30} on a default
    // lens changes the field of view and leaves the near plane at 0.3.
    LensSettings lens = out;
    serialized::Read(j, "FieldOfView", lens.FieldOfView);
    serialized::Read(j, "OrthographicSize", lens.OrthographicSize);
    serialized::Read(j, "NearClipPlane", lens.NearClipPlane);
    serialized::Read(j, "FarClipPlane", lens.FarClipPlane);
    serialized::Read(j, "Dutch", lens.Dutch);
    serialized::Read(j, "Orthographic", lens.Orthographic);
    out = lens;
    return true;
}

bool Convert(const Json& j, AxisState& out) {
    if (!j.is_object()) return false;
    // Members of the axis that are not read below carry over from out, because the copy starts
    // from it.
    AxisState a = out;
    serialized::Read(j, "Value", a.Value);
    serialized::Read(j, "m_SpeedMode", a.m_SpeedMode);
    serialized::Read(j, "m_MaxSpeed", a.m_MaxSpeed);
    serialized::Read(j, "m_AccelTime", a.m_AccelTime);
    serialized::Read(j, "m_DecelTime", a.m_DecelTime);
    serialized::Read(j, "m_InputAxisName", a.m_InputAxisName);
    serialized::Read(j, "m_InvertInput", a.m_InvertInput);
    serialized::Read(j, "m_MinValue", a.m_MinValue);
    serialized::Read(j, "m_MaxValue", a.m_MaxValue);
    serialized::Read(j, "m_Wrap", a.m_Wrap);
    out = a;
    return true;
}

// Reads straight into out, without a working copy, so fields are replaced one by one; keys that
// are absent leave the defaults given by the owning camera.
bool Convert(const Json& j, AxisState::Recentering& out) {
    if (!j.is_object()) return false;
    serialized::Read(j, "m_enabled", out.m_enabled);
    serialized::Read(j, "m_WaitTime", out.m_WaitTime);
    serialized::Read(j, "m_RecenteringTime", out.m_RecenteringTime);
    return true;
}

bool Convert(const Json& j, BlendDefinition& out) {
    if (!j.is_object()) return false;
    serialized::Read(j, "m_Style", out.m_Style);
    serialized::Read(j, "m_Time", out.m_Time);
    return true;
}

namespace {
using content::ComponentTypes;
using content::TemplateResolver;

using content::ReadEnabled;

// Shared by both virtual camera types. Priority and targets sit behind setters, so they are read
// into locals first and set only when the read succeeds; an absent key keeps what the camera has.
void ReadVcamBase(VirtualCameraBase& c, const Json& j, const TemplateResolver& resolver) {
    ReadEnabled(c, j);
    int priority = c.priority();
    if (serialized::Read(j, "m_Priority", priority)) c.set_priority(priority);
    ObjRef<Transform> target;
    // Targets are references to other objects, so the template resolver reads them instead of the
    // plain settings reader. One local serves both keys, as it is used only after a successful
    // read.
    if (resolver.Read(j, "m_Follow", target)) c.set_Follow(target.Get());
    if (resolver.Read(j, "m_LookAt", target)) c.set_LookAt(target.Get());
}

// Counterpart of ReadVcamBase for clones: whatever that reads has to be copied here as well.
void CopyVcamBase(const VirtualCameraBase& s, VirtualCameraBase& t, const content::CloneMap& map) {
    t.set_priority(s.priority());
    t.set_enabled(s.enabled());
    // Goes through the clone map instead of copying the pointer, so that a target inside the
    // cloned objects can lead to its counterpart there.
    t.set_Follow(map.Map(ObjRef<Transform>(s.Follow())).Get());
    t.set_LookAt(map.Map(ObjRef<Transform>(s.LookAt())).Get());
}
}  // namespace

void RegisterRigTypes() {
    RegisterCameraShotTypes();
    ComponentTypes::Register<VirtualCamera>(
        VirtualCamera::kTypeName,
        [](VirtualCamera& c, const Json& j, const TemplateResolver& r) {
            ReadVcamBase(c, j, r);
            // Handled by the LensSettings overload of Convert above.
            serialized::Read(j, "m_Lens", c.m_Lens);
        },
        [](const VirtualCamera& s, VirtualCamera& t, const content::CloneMap& map) {
            // Only settings are copied. The computed state and the cached pipeline belong to one
            // instance, and the pipeline's components are not the clone's.
            CopyVcamBase(s, t, map);
            t.m_Lens = s.m_Lens;
        });
    ComponentTypes::Register<FreeLook>(
        FreeLook::kTypeName,
        [](FreeLook& c, const Json& j, const TemplateResolver& r) {
            ReadVcamBase(c, j, r);
            serialized::Read(j, "m_Lens", c.m_Lens);
            // Each axis starts from the limits, speeds and input name set in FreeLook, so data
            // needs to give only what differs from them.
            serialized::Read(j, "m_XAxis", c.m_XAxis);
            serialized::Read(j, "m_YAxis", c.m_YAxis);
            serialized::Read(j, "m_YAxisRecentering", c.m_YAxisRecentering);
            serialized::Read(j, "m_RecenterToTargetHeading", c.m_RecenterToTargetHeading);
        },
        [](const FreeLook& s, FreeLook& t, const content::CloneMap& map) {
            CopyVcamBase(s, t, map);
            t.m_Lens = s.m_Lens;
            // The whole axis is assigned, current Value included, so the clone starts at the angle
            // and height the source has now.
            t.m_XAxis = s.m_XAxis;
            t.m_YAxis = s.m_YAxis;
            t.m_YAxisRecentering = s.m_YAxisRecentering;
            t.m_RecenterToTargetHeading = s.m_RecenterToTargetHeading;
            // The reader above has no key for the orbits; copying them here lets radii and heights
            // set in code reach the clone. The count must match the size of m_Orbits.
            for (int i = 0; i < 3; ++i) t.m_Orbits[i] = s.m_Orbits[i];
        });
    // The enabled switch is the one setting this component has in data and in clones.
    ComponentTypes::Register<HardLookAt>(
        HardLookAt::kTypeName, [](HardLookAt& c, const Json& j, const TemplateResolver&) { ReadEnabled(c, j); },
        [](const HardLookAt& s, HardLookAt& t, const content::CloneMap&) { t.set_enabled(s.enabled()); });
    ComponentTypes::Register<FramingTransposer>(
        FramingTransposer::kTypeName,
        [](FramingTransposer& c, const Json& j, const TemplateResolver&) {
            ReadEnabled(c, j);
            serialized::Read(j, "m_CameraDistance", c.m_CameraDistance);
            serialized::Read(j, "m_TrackedObjectOffset", c.m_TrackedObjectOffset);
        },
        [](const FramingTransposer& s, FramingTransposer& t, const content::CloneMap&) {
            // No references to other objects are copied here, so the clone map goes unused.
            t.set_enabled(s.enabled());
            t.m_CameraDistance = s.m_CameraDistance;
            t.m_TrackedObjectOffset = s.m_TrackedObjectOffset;
        });
    ComponentTypes::Register<CameraBrain>(
        CameraBrain::kTypeName,
        [](CameraBrain& c, const Json& j, const TemplateResolver&) {
            ReadEnabled(c, j);
            // The blend is read by the BlendDefinition overload of Convert, the update method by
            // the enum names listed at the top.
            serialized::Read(j, "m_DefaultBlend", c.m_DefaultBlend);
            serialized::Read(j, "m_UpdateMethod", c.m_UpdateMethod);
        },
        [](const CameraBrain& s, CameraBrain& t, const content::CloneMap&) {
            t.set_enabled(s.enabled());
            t.m_DefaultBlend = s.m_DefaultBlend;
            t.m_UpdateMethod = s.m_UpdateMethod;
        });
    render::RegisterRenderTypes();
}

}  // namespace engine::rig
