/*
 * Tells the engine's component registry how to build and clone the camera components. A component
 * type registered here brings two functions: a reader that fills a fresh component from JSON, and
 * a copier that carries the same settings from a source component to its clone. References to
 * other objects go through the TemplateResolver while reading and, where the clone needs its own
 * counterpart, through the CloneMap while copying. Some readers end with a refresh call, which has
 * to stay after the fields it depends on. RegisterCameraTypes is the single entry point; the
 * helpers above it serve the longer or repeated cases.
 */
#include "camera/CameraController.h"
#include "camera/CameraController2.h"
#include "camera/CameraUtilities.h"
#include "camera/Camera_lua.h"
#include "camera/blend/CamrigBlendCamera.h"
#include "camera/BackCheckCtrl.h"
#include "camera/VirtualCameraController.h"
#include "camera/input/InputModuleFallback.h"
#include "camera/input/StandaloneFallbackInputModule.h"
#include "camera/rts/CamrigRTSFreeLook.h"
#include "camera/rts/CamrigRTSPickableProvider.h"
#include "camera/rts/CamrigRTSTransposer.h"
#include "camera/rts/CamrigSwirlPath.h"
#include "engine/assets/AssetTypes.h"
#include "engine/assets/Serialized.h"
#include "engine/core/Debug.h"
#include "engine/content/ComponentTypes.h"
#include "engine/rig/RigSerialization.h"
#include "engine/rig/RigTypes.h"

namespace CV {

namespace {
using engine::content::CloneMap;
using engine::content::ComponentTypes;
using engine::content::TemplateResolver;
using Json = nlohmann::json;
namespace serialized = engine::serialized;
using namespace Camrig::RTS;

using engine::content::ReadEnabled;

// For component types whose enabled flag is the only thing taken from JSON and carried to a clone.
// A type that gains a saved field has to move to a full Register call, or the field is neither
// read nor cloned.
template <typename T>
void RegisterPlain(const char* name) {
    ComponentTypes::Register<T>(
        name, [](T& c, const Json& j, const TemplateResolver&) { ReadEnabled(c, j); },
        [](const T& s, T& t, const CloneMap&) { t.set_enabled(s.enabled()); });
}

// Fills the input provider that a free-look owns, from the nested "m_InputProvider" object rather
// than from the component's own JSON. The free-look's reader calls it and refreshes the axis
// providers afterwards.
void ReadMoveProvider(CamrigRTSMoveInputProvider& p, const Json& j) {
    serialized::Read(j, "m_Position", p.m_Position);
    serialized::Read(j, "m_Normal", p.m_Normal);
    serialized::Read(j, "m_Scrolling", p.m_Scrolling);
    serialized::Read(j, "m_ScrollOffset", p.m_ScrollOffset);
    serialized::Read(j, "m_InitScrollMultiplier", p.m_InitScrollMultiplier);
    serialized::Read(j, "m_ScrollMultiplier", p.m_ScrollMultiplier);
    serialized::Read(j, "m_BoundsPoints", p.m_BoundsPoints);
}

// Mirrors ReadMoveProvider field by field. A field added there has to be added here too, or a
// clone keeps its own value for it.
void CopyMoveProvider(const CamrigRTSMoveInputProvider& s, CamrigRTSMoveInputProvider& t) {
    t.m_Position = s.m_Position;
    t.m_Normal = s.m_Normal;
    t.m_Scrolling = s.m_Scrolling;
    t.m_ScrollOffset = s.m_ScrollOffset;
    t.m_InitScrollMultiplier = s.m_InitScrollMultiplier;
    t.m_ScrollMultiplier = s.m_ScrollMultiplier;
    t.m_BoundsPoints = s.m_BoundsPoints;
}
// SettingOptions is walked by hand because an entry may be given in either of two forms; the
// remaining fields are plain values.
void ReadCameraController(CameraController& c, const Json& j, const TemplateResolver& r) {
    ReadEnabled(c, j);
    if (auto it = j.find("SettingOptions"); it != j.end()) {
        if (!it->is_array()) {
            engine::Debug::LogError("CV.CameraController: \"SettingOptions\" is not an array");
        } else {
            // The JSON list replaces the current one instead of adding to it. A missing key or a
            // value that is not an array never gets here, so the old list stays.
            c.SettingOptions.clear();
            for (const Json& e : *it) {
                CameraSettingData* data = nullptr;
                // An entry that describes an asset is loaded with the CameraSettingData resource
                // type; another entry is resolved as a reference. Both results are cast, so an
                // object of a different type becomes null.
                if (TemplateResolver::IsAssetValue(e))
                    data = dynamic_cast<CameraSettingData*>(
                        r.LoadAsset(e, engine::content::ObjectResourceType<CameraSettingData>(), "SettingOptions"));
                else
                    data = dynamic_cast<CameraSettingData*>(r.Resolve(e));
                // A null result still takes its place, which keeps list positions equal to JSON
                // positions. With three entries whose second fails to resolve, the third is still
                // found at index 2. Code that indexes the list has to expect null entries.
                c.SettingOptions.emplace_back(data);
            }
        }
    }
    serialized::Read(j, "ScreenMarginValue", c.ScreenMarginValue);
    serialized::Read(j, "ScreenSpeedValue", c.ScreenSpeedValue);
    serialized::Read(j, "initVector", c.initVector);
    serialized::Read(j, "initRotation", c.initRotation);
}

// SettingOptions is assigned as it is, without the clone map, so the clone refers to the same
// setting data as the source. Setting data is an asset, not a part of the copied object.
void CopyCameraController(const CameraController& s, CameraController& t, const CloneMap&) {
    t.set_enabled(s.enabled());
    t.SettingOptions = s.SettingOptions;
    t.ScreenMarginValue = s.ScreenMarginValue;
    t.ScreenSpeedValue = s.ScreenSpeedValue;
    t.initVector = s.initVector;
    t.initRotation = s.initRotation;
}
// {"m_Center": [x, y, z], "m_Extent": [x, y, z]}
void ReadBounds(const Json& j, const char* field, engine::Bounds& out) {
    // A missing field leaves the box untouched and is not reported as an error.
    auto it = j.find(field);
    if (it == j.end()) return;
    // The locals start from the current box, so a half that is absent in the JSON keeps its value:
    // {"m_Extent": [1, 2, 3]} changes the extents and leaves the center alone.
    engine::Vector3 center = out.center(), extents = out.extents();
    // Both halves are converted into the locals before anything is written to the box. If the
    // center is good and the extents are malformed, the function logs and returns with neither
    // applied.
    if (!it->is_object() || (it->contains("m_Center") && !serialized::Convert((*it)["m_Center"], center)) ||
        (it->contains("m_Extent") && !serialized::Convert((*it)["m_Extent"], extents))) {
        engine::Debug::LogError(std::string("CV.VirtualCameraController: field \"") + field + "\" is not a box");
        return;
    }
    out.set_center(center);
    out.set_extents(extents);
}

// m_Target is an object reference and therefore goes through the resolver; the numbers are read
// directly, and the limits go through ReadBounds because they form a nested object.
void ReadVirtualCameraController(VirtualCameraController& c, const Json& j, const TemplateResolver& r) {
    ReadEnabled(c, j);
    r.Read(j, "m_Target", c.m_Target);
    serialized::Read(j, "m_ScrollSensitivity", c.m_ScrollSensitivity);
    serialized::Read(j, "m_DecelerationRate", c.m_DecelerationRate);
    serialized::Read(j, "m_Elasticity", c.m_Elasticity);
    ReadBounds(j, "m_LimitBounds", c.m_LimitBounds);
    serialized::Read(j, "m_MinimumOrthoSize", c.m_MinimumOrthoSize);
    serialized::Read(j, "m_MaximumOrthoSize", c.m_MaximumOrthoSize);
    serialized::Read(j, "m_SoftOrthoSize", c.m_SoftOrthoSize);
}

void CopyVirtualCameraController(const VirtualCameraController& s, VirtualCameraController& t, const CloneMap& map) {
    t.set_enabled(s.enabled());
    // The target goes through the clone map instead of being copied directly, so that a target
    // cloned along with this component can be replaced by its copy.
    t.m_Target = map.Map(s.m_Target);
    t.m_ScrollSensitivity = s.m_ScrollSensitivity;
    t.m_DecelerationRate = s.m_DecelerationRate;
    t.m_Elasticity = s.m_Elasticity;
    t.m_LimitBounds = s.m_LimitBounds;
    t.m_MinimumOrthoSize = s.m_MinimumOrthoSize;
    t.m_MaximumOrthoSize = s.m_MaximumOrthoSize;
    t.m_SoftOrthoSize = s.m_SoftOrthoSize;
}
// Shared by the two field-of-view adaptors, which keep their values in private fields of a common
// base. Reader and copier both go through the setters, and a setter marks the adaptor dirty when
// the value really differs, so its next LateUpdate works out the vertical angle again.
template <typename T>
void RegisterHFov(const char* name) {
    ComponentTypes::Register<T>(
        name,
        [](T& c, const Json& j, const TemplateResolver&) {
            ReadEnabled(c, j);
            // One local serves the three reads. Each setter runs only when its own read succeeded,
            // so a missing field cannot pick up the value left by the field before it.
            float v = 0;
            if (serialized::Read(j, "m_HorizontalFieldOfView", v)) c.set_horizontalFieldOfView(v);
            if (serialized::Read(j, "m_MinFieldOfView", v)) c.set_minFieldOfView(v);
            if (serialized::Read(j, "m_MaxFieldOfView", v)) c.set_maxFieldOfView(v);
        },
        [](const T& s, T& t, const CloneMap&) {
            t.set_enabled(s.enabled());
            t.set_horizontalFieldOfView(s.horizontalFieldOfView());
            t.set_minFieldOfView(s.minFieldOfView());
            t.set_maxFieldOfView(s.maxFieldOfView());
        });
}
}  // namespace

// The type name passed to Register is the name a component goes by in the registry, so changing
// one affects the data that uses it. In the calls below, the first function is the reader and the
// second the copier.
void RegisterCameraTypes() {
    ComponentTypes::Register<CameraAttachment>(
        CameraAttachment::kTypeName,
        [](CameraAttachment& c, const Json& j, const TemplateResolver&) {
            ReadEnabled(c, j);
            // CameraAttachment walks these paths in Awake, so they have to be in place before the
            // component wakes; paths set later do not reach the stack.
            serialized::Read(j, "m_Paths", c.m_Paths);
        },
        [](const CameraAttachment& s, CameraAttachment& t, const CloneMap&) {
            t.set_enabled(s.enabled());
            t.m_Paths = s.m_Paths;
        });
    ComponentTypes::Register<CameraChildAttachment>(
        CameraChildAttachment::kTypeName,
        [](CameraChildAttachment& c, const Json& j, const TemplateResolver&) {
            ReadEnabled(c, j);
            // The index is stored without a range check. CameraChildAttachment::OnEnable deals
            // with negative values and with values past the end of the stack.
            serialized::Read(j, "m_Index", c.m_Index);
        },
        [](const CameraChildAttachment& s, CameraChildAttachment& t, const CloneMap&) {
            t.set_enabled(s.enabled());
            t.m_Index = s.m_Index;
        });
    ComponentTypes::Register<CameraChildBeforeAttachment>(
        CameraChildBeforeAttachment::kTypeName,
        [](CameraChildBeforeAttachment& c, const Json& j, const TemplateResolver&) {
            ReadEnabled(c, j);
            // The name is compared exactly with the game object names of the stacked cameras when
            // the component is enabled.
            serialized::Read(j, "m_CameraName", c.m_CameraName);
        },
        [](const CameraChildBeforeAttachment& s, CameraChildBeforeAttachment& t, const CloneMap&) {
            t.set_enabled(s.enabled());
            t.m_CameraName = s.m_CameraName;
        });
    RegisterPlain<BackCheck::BackCheckCtrl>(BackCheck::BackCheckCtrl::kTypeName);
    ComponentTypes::Register<Camrig::CamrigBlendCamera>(
        Camrig::CamrigBlendCamera::kTypeName,
        [](Camrig::CamrigBlendCamera& c, const Json& j, const TemplateResolver& r) {
            ReadEnabled(c, j);
            // Priority sits behind a getter and a setter, so it is read into a local and set only
            // when the read succeeded.
            int priority = c.priority();
            if (serialized::Read(j, "m_Priority", priority)) c.set_priority(priority);
            // The camera has two rig slots. Entries after the second are ignored, and a shorter
            // array leaves the remaining slot as it was: one entry sets m_Rigs[0] only.
            if (auto it = j.find("m_Rigs"); it != j.end() && it->is_array())
                for (std::size_t i = 0; i < 2 && i < it->size(); ++i)
                    c.m_Rigs[i] = r.Get<engine::rig::VirtualCameraBase>((*it)[i]);
            serialized::Read(j, "m_Lens", c.m_Lens);
            serialized::Read(j, "m_BlendAxis", c.m_BlendAxis);
            serialized::Read(j, "m_BlendRecentering", c.m_BlendRecentering);
            // These two calls come last because they work on a camera whose rigs, lens and axis
            // have already been filled in.
            c.OnValidate();
            c.UpdateInputAxisProvider();
        },
        [](const Camrig::CamrigBlendCamera& s, Camrig::CamrigBlendCamera& t, const CloneMap& map) {
            t.set_enabled(s.enabled());
            t.set_priority(s.priority());
            for (std::size_t i = 0; i < 2; ++i) t.m_Rigs[i] = map.Map(s.m_Rigs[i]);
            t.m_Lens = s.m_Lens;
            // An axis carries its input provider with it, so a straight assignment would tie the
            // clone's axis to the source's provider. The copy is given the provider the target
            // already has, and this must happen before the target's axis is overwritten.
            engine::rig::AxisState axis = s.m_BlendAxis;
            axis.SetInputAxisProvider(0, t.m_BlendAxis.inputAxisProvider());
            t.m_BlendAxis = axis;
            t.m_BlendRecentering = s.m_BlendRecentering;
        });
    RegisterHFov<CameraHFovAdaptor>(CameraHFovAdaptor::kTypeName);
    RegisterHFov<VirtualCameraHFovAdaptor>(VirtualCameraHFovAdaptor::kTypeName);
    ComponentTypes::Register<VirtualCameraController>(VirtualCameraController::kTypeName, &ReadVirtualCameraController,
                                                      &CopyVirtualCameraController);
    ComponentTypes::Register<VirtualCameraMoveController>(
        VirtualCameraMoveController::kTypeName,
        [](VirtualCameraMoveController& c, const Json& j, const TemplateResolver&) {
            ReadEnabled(c, j);
            // Speed is seeded with the current value and goes through its setter only when the
            // JSON supplied one.
            float speed = c.Speed();
            if (serialized::Read(j, "m_Speed", speed)) c.set_Speed(speed);
        },
        [](const VirtualCameraMoveController& s, VirtualCameraMoveController& t, const CloneMap&) {
            t.set_enabled(s.enabled());
            t.set_Speed(s.Speed());
        });
    // An asset type, not a component: the SettingOptions entries of CameraController are loaded as
    // this type.
    engine::AssetTypes::Register<CameraSettingData, engine::ScriptableObject>();
    ComponentTypes::Register<CameraController>(CameraController::kTypeName, &ReadCameraController, &CopyCameraController);
    engine::rig::RegisterRigTypes();
    RegisterPlain<StandaloneFallbackInputModule>("CV.StandaloneFallbackInputModule");
    RegisterPlain<InputModuleFallback>("CV.InputModuleFallback");
    // Only the enabled flag is read and cloned. The controller's event listeners, pending
    // callbacks, brain and cached references are not carried over from the source to a clone.
    RegisterPlain<CameraController2>(CameraController2::kTypeName);
    RegisterPlain<CamrigRTSPickable>(CamrigRTSPickable::kTypeName);
    ComponentTypes::Register<CamrigRTSFreeLook>(
        CamrigRTSFreeLook::kTypeName,
        [](CamrigRTSFreeLook& c, const Json& j, const TemplateResolver& r) {
            ReadEnabled(c, j);
            int priority = c.priority();
            if (serialized::Read(j, "m_Priority", priority)) c.set_priority(priority);
            // The follow target is resolved into a local reference and handed to set_Follow. When
            // the read does not succeed, the current target is kept.
            engine::ObjRef<engine::Transform> target;
            if (r.Read(j, "m_Target", target)) c.set_Follow(target.Get());
            serialized::Read(j, "m_Lens", c.m_Lens);
            serialized::Read(j, "m_Transitions", c.m_Transitions);
            serialized::Read(j, "m_XAxis", c.m_XAxis);
            serialized::Read(j, "m_YAxis", c.m_YAxis);
            serialized::Read(j, "m_ZAxis", c.m_ZAxis);
            serialized::Read(j, "m_XAxisRecentering", c.m_XAxisRecentering);
            serialized::Read(j, "m_YAxisRecentering", c.m_YAxisRecentering);
            serialized::Read(j, "m_ZAxisRecentering", c.m_ZAxisRecentering);
            serialized::Read(j, "m_RecenteringBlock", c.m_RecenteringBlock);
            // The provider belongs to the free-look and is filled in place. If the key is absent
            // or its value is not an object, the provider keeps its present settings.
            if (auto it = j.find("m_InputProvider"); it != j.end() && it->is_object()) ReadMoveProvider(c.InputProvider(), *it);
            c.UpdateInputAxisProvider();
        },
        [](const CamrigRTSFreeLook& s, CamrigRTSFreeLook& t, const CloneMap& map) {
            t.set_enabled(s.enabled());
            t.set_priority(s.priority());
            t.m_Lens = s.m_Lens;
            t.m_Transitions = s.m_Transitions;
            t.m_XAxis.Value = s.m_XAxis.Value;
            t.m_YAxis.Value = s.m_YAxis.Value;
            t.m_ZAxis.Value = s.m_ZAxis.Value;
            t.m_XAxisRecentering = s.m_XAxisRecentering;
            t.m_YAxisRecentering = s.m_YAxisRecentering;
            t.m_ZAxisRecentering = s.m_ZAxisRecentering;
            t.m_RecenteringBlock = s.m_RecenteringBlock;
            // InputProvider() is not callable on a const object, hence the cast; the source's
            // provider is only read from.
            CopyMoveProvider(const_cast<CamrigRTSFreeLook&>(s).InputProvider(), t.InputProvider());
            // The target is wrapped in a reference because the map works on references, and is
            // then set through set_Follow like in the reader.
            t.set_Follow(map.Map(engine::ObjRef<engine::Transform>(s.Target())).Get());
            t.UpdateInputAxisProvider();
        });
    ComponentTypes::Register<CamrigRTSTransposer>(
        CamrigRTSTransposer::kTypeName,
        [](CamrigRTSTransposer& c, const Json& j, const TemplateResolver&) {
            ReadEnabled(c, j);
            serialized::Read(j, "m_ZoomAxis", c.m_ZoomAxis);
            serialized::Read(j, "m_ZoomAxisRecentering", c.m_ZoomAxisRecentering);
            serialized::Read(j, "m_RollXAxis", c.m_RollXAxis);
            serialized::Read(j, "m_RollXAxisRecentering", c.m_RollXAxisRecentering);
            serialized::Read(j, "m_RollYAxis", c.m_RollYAxis);
            serialized::Read(j, "m_RollYAxisRecentering", c.m_RollYAxisRecentering);
            // The roll threshold lies at the top level of the component's JSON although the value
            // is stored in the transposer's input provider.
            serialized::Read(j, "m_RollThreshold", c.m_InputProvider.m_RollThreshold);
            c.UpdateInputAxisProvider();
        },
        [](const CamrigRTSTransposer& s, CamrigRTSTransposer& t, const CloneMap&) {
            t.set_enabled(s.enabled());
            // Copies the zoom axis and the two roll axes alike. The first pair spells out its type
            // so that the element type of the list can be deduced for the other two. Each axis is
            // copied to a local, given the target's own provider and input index, and only then
            // stored; storing first would lose the target's provider.
            for (auto [from, to] : {std::pair{&s.m_ZoomAxis, &t.m_ZoomAxis}, {&s.m_RollXAxis, &t.m_RollXAxis}, {&s.m_RollYAxis, &t.m_RollYAxis}}) {
                engine::rig::AxisState copy = *from;
                copy.SetInputAxisProvider(to->inputAxisIndex(), to->inputAxisProvider());
                *to = copy;
            }
            t.m_ZoomAxisRecentering = s.m_ZoomAxisRecentering;
            t.m_RollXAxisRecentering = s.m_RollXAxisRecentering;
            t.m_RollYAxisRecentering = s.m_RollYAxisRecentering;
            t.m_InputProvider.m_RollThreshold = s.m_InputProvider.m_RollThreshold;
        });
    ComponentTypes::Register<CamrigRTSPickableProvider>(
        CamrigRTSPickableProvider::kTypeName,
        [](CamrigRTSPickableProvider& c, const Json& j, const TemplateResolver&) {
            ReadEnabled(c, j);
            serialized::Read(j, "m_HoldTime", c.m_HoldTime);
            serialized::Read(j, "m_DragThreshold", c.m_DragThreshold);
        },
        [](const CamrigRTSPickableProvider& s, CamrigRTSPickableProvider& t, const CloneMap&) {
            t.set_enabled(s.enabled());
            t.m_HoldTime = s.m_HoldTime;
            t.m_DragThreshold = s.m_DragThreshold;
        });
    ComponentTypes::Register<CamrigRTSForceMovableProvider>(
        CamrigRTSForceMovableProvider::kTypeName,
        [](CamrigRTSForceMovableProvider& c, const Json& j, const TemplateResolver&) {
            ReadEnabled(c, j);
            serialized::Read(j, "m_DragThreshold", c.m_DragThreshold);
        },
        [](const CamrigRTSForceMovableProvider& s, CamrigRTSForceMovableProvider& t, const CloneMap&) {
            t.set_enabled(s.enabled());
            t.m_DragThreshold = s.m_DragThreshold;
        });
    ComponentTypes::Register<Camrig::CamrigSwirlPath>(
        Camrig::CamrigSwirlPath::kTypeName,
        [](Camrig::CamrigSwirlPath& c, const Json& j, const TemplateResolver&) {
            ReadEnabled(c, j);
            serialized::Read(j, "reverse", c.reverse);
            serialized::Read(j, "minDistance", c.minDistance);
            serialized::Read(j, "maxDistance", c.maxDistance);
            serialized::Read(j, "minHeight", c.minHeight);
            serialized::Read(j, "maxHeight", c.maxHeight);
            // Distances cached from earlier values of these fields no longer hold once the fields
            // have been read, so this call has to stay after the last read.
            c.InvalidateDistanceCache();
        },
        [](const Camrig::CamrigSwirlPath& s, Camrig::CamrigSwirlPath& t, const CloneMap&) {
            t.set_enabled(s.enabled());
            t.reverse = s.reverse;
            t.minDistance = s.minDistance;
            t.maxDistance = s.maxDistance;
            t.minHeight = s.minHeight;
            t.maxHeight = s.maxHeight;
        });
}

}  // namespace CV
