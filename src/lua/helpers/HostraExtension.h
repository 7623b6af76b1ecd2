#pragma once
// Engine and device helpers the scripts call: forwarding a touch that an overlay received to
// what lies underneath it, filling widgets and lines from Lua tables, binding objects into
// timelines, and asking the device for facts. Main thread only, except GetMd5Hash.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Plane.h"
#include "engine/core/math/Ray.h"
#include "engine/lua/Table.h"
#include "engine/physics/Physics.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "framework/utility/ListPool.h"

namespace engine {
class Animation;
namespace anim {
class PlayableDirector;
}
namespace render {
class Camera;
class LineRenderer;
}  // namespace render
namespace rig {
class VirtualCameraBase;
}
namespace text {
class TextMeshBase;
class TextMeshDropdown;
class TextMeshUI;
}  // namespace text
namespace ui {
class Dropdown;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace CV {

// The pointer-event kinds a forwarded touch can deliver; by number as RaycastTarget takes them.
enum class HostraHandlerKind {
    Click = 0,
    PointerDown = 1,
    PointerUp = 2,
    Dragging = 3,
    EndDrag = 4,
    BeginDrag = 5,
    InitializePotentialDrag = 6,
    Drop = 7,
};

class HostraExtension {
public:
    using GameObject = engine::GameObject;
    using Pointer = engine::ui::PointerEventData;
    using Events = engine::ui::ExecuteEvents;
    template <typename H>
    using Handler = Events::Functor<H>;
    using Callback = std::function<void()>;

    // The viewport corners rays are cast through, in this order.
    static constexpr std::array<engine::Vector3, 4> s_ViewportCorners{
        engine::Vector3(0, 0, 0), engine::Vector3(0, 1, 0), engine::Vector3(1, 1, 0), engine::Vector3(1, 0, 0)};
    // How long LoadAsset waits for a load to finish.
    static inline double s_LoadAssetTimeoutSeconds = 30.0;

    // "pointerDown", "pointerUp", "dragging", "endDrag", "beginDrag",
    // "initializePotentialDrag"; any other text is a click.
    static HostraHandlerKind KindFromName(std::string_view name);
    // 1..7 as the enum; any other number is a click.
    static HostraHandlerKind KindFromNumber(int number);
    // Runs fn.template operator()<Handler>() with the handler interface of the kind.
    template <typename F>
    static decltype(auto) WithHandler(HostraHandlerKind kind, F&& fn);

    // ---- Click-through and pointer forwarding ----

    // From position `index` of every hit at the event's position, the first hit whose object is
    // not the event's current object gets the kind on its hierarchy; that object, or null.
    template <typename T>
    static GameObject* ExecuteSecondRaycast(Pointer& eventData, int index, Handler<T> handler);
    template <typename T>
    static GameObject* ExecuteSecondRaycast(Pointer& eventData, Handler<T> handler) {
        return ExecuteSecondRaycast<T>(eventData, 0, handler);
    }
    static GameObject* ExecuteSecondRaycast(Pointer& eventData, int index);
    static GameObject* ExecuteSecondRaycast(Pointer& eventData, int index, std::string_view kind);

    // The kind on the target's hierarchy; nothing without a target.
    static void RaycastTarget(Pointer& eventData, int kind, GameObject* target);
    // The hit owned by the index-th distinct owner T behind the current object gets the kind.
    template <typename T, typename THandler>
    static GameObject* RaycastTarget(Pointer& eventData, Handler<THandler> handler, int index);
    // "pointerDown", "pointerUp", anything else a click.
    template <typename T>
    static GameObject* RaycastTarget(Pointer& eventData, std::string_view kind, int index);

    // The first hit's object, or null.
    static GameObject* GetSecondRaycast(Pointer& eventData);
    // The hit at `index` becomes the current raycast's object; answers the object of the
    // nearest component at or above it that `isType` accepts, else the hit's own object.
    static GameObject* GetClickReceiver(Pointer& eventData, int index,
                                        const std::function<bool(engine::Component&)>& isType);
    template <typename T>
    static GameObject* GetClickReceiver(Pointer& eventData, int index) {
        return GetClickReceiver(eventData, index, [](engine::Component& c) { return dynamic_cast<T*>(&c) != nullptr; });
    }
    // Both missing: true; one missing: false; precise: the same object; otherwise the
    // target is the object or lies under it.
    static bool CompareClickReceiver(GameObject* object, GameObject* target, bool precise);

    // A click on the hit at `index`. Under a plain click handler the callback runs right after;
    // under a button it runs when the button reports this click (a button that does not,
    // because it is not interactable, keeps no listener and the callback never runs).
    static void ExecuteClickHandler(Pointer& eventData, int index, Callback callback);
    // A pointer down on the hit at `index`; under a button the callback waits for the button's
    // next click (one waiting callback per button: a new call replaces it).
    static void ExecutePointerDownHandler(Pointer& eventData, int index, Callback callback);
    // The hit at `index` becomes the current and press raycast, its nearest drag handler the
    // press and drag object, and the event drags: the input module's next drags go there.
    static void ExecuteDragHandler(Pointer& eventData, int index);

    // ---- Physics and camera ----

    // Against the layers raycasts hit by default (all but the ignore-raycast layer).
    static bool PhysicsRaycast(const engine::Ray& ray, engine::RaycastHit& hit, float maxDistance);
    // The box of the points where the camera's corner rays meet the plane; with none meeting
    // it, the untouched extremes (min at +max float, max at -max float).
    static engine::Bounds GetCameraPlaneBounds(engine::render::Camera* camera, const engine::Plane& plane);

    // ---- UI widgets ----

    // The entries 1..#options, each a table with "text" and "image" (a sprite or nil), replace
    // the dropdown's options; a bad entry is an error and the options stay.
    static void SetOptions(engine::ui::Dropdown* dropdown, const engine::lua::Table& options);
    // The same; every option's colour is white.
    static void SetOptions(engine::text::TextMeshDropdown* dropdown, const engine::lua::Table& options);
    static void SetAlpha(engine::ui::Image* image, float alpha);
    static void SetAlpha(engine::text::TextMeshUI* text, float alpha);
    // Colour 1 top left, 2 top right, 3 bottom left, 4 bottom right.
    static void SetGLXGradientColor(engine::text::TextMeshBase* text, const engine::Color& c1, const engine::Color& c2,
                                    const engine::Color& c3, const engine::Color& c4);
    static void SetWidth(engine::ui::RectTransform* rect, float width);
    static void SetHeight(engine::ui::RectTransform* rect, float height);
    static void SetSize(engine::ui::RectTransform* rect, float width, float height);
    // In layout units, under the component's settings.
    static float CalcTextPreferredWidth(engine::ui::Text* text, const std::string& content);
    static float CalcTextPreferredHeight(engine::ui::Text* text, const std::string& content);

    // ---- Scene objects, assets and timelines ----

    // The object and every descendant, inactive ones too; a layer outside 0..31 is an error
    // before anything changes.
    static void SetLayers(GameObject* object, int layer);
    // The entries 1..#positions, each a vector; a bad entry is an error and the positions stay.
    static void SetPositions(engine::render::LineRenderer* line, const engine::lua::Table& positions);
    // Stops, then plays the clip (the default clip when none is named).
    static void Replay(engine::Animation* animation, const std::optional<std::string>& clipName);
    template <typename T>
    static T* GetComponentOrAdd(GameObject* object) {
        if (!object) return nullptr;
        if (T* c = object->GetComponent<T>()) return c;
        return object->AddComponent<T>();
    }
    // Loads through the content system and waits up to s_LoadAssetTimeoutSeconds; null (logged
    // with the address) on failure or time-out. Nothing is released.
    template <typename T>
    static std::shared_ptr<T> LoadAsset(const std::string& address);
    // The first timeline output of that stream name gets the value as its binding.
    static void SetDirectorGenericBinding(engine::anim::PlayableDirector* director, const std::string& streamName,
                                          engine::Object* value);
    // Every control clip on the tracks of that name: the value becomes the object its source
    // reference names (and gives the clip its director's duration when asked); the graph is
    // rebuilt.
    static void SetDirectorReferenceValue(engine::anim::PlayableDirector* director, const std::string& trackName,
                                          engine::Object* value, bool takeClipDuration);
    // Every camera shot of that display name on the tracks of that name shows the camera.
    static void SetVirtualCamera(engine::anim::PlayableDirector* director, const std::string& trackName,
                                 const std::string& clipName, engine::rig::VirtualCameraBase* camera);

    // ---- Device and text ----

    // Any thread.
    static std::string GetMd5Hash(std::string_view input);
    // The four activity queries throw the Java side's failure.
    static std::string GetPhoneInfo();
    static bool IsGoogleValid();
    // Degrees Celsius, one decimal (halves to even); 0 without a battery broadcast, -0.1
    // without a temperature in it.
    static float GetBatteryTemperature();
    static bool IsWifi();
    // MiB rounded down, -1 on any failure.
    static int GetUsedPssMemory();
    // The screen height less the visible display frame's height.
    static int GetKeyboardHeight();

private:
    // A pooled hit list that goes back to the pool on every path.
    class Hits {
    public:
        explicit Hits(Pointer& eventData);
        ~Hits() { ListPool<engine::ui::RaycastResult>::Release(m_List); }
        Hits(const Hits&) = delete;
        Hits& operator=(const Hits&) = delete;
        const std::vector<engine::ui::RaycastResult>& list() const { return m_List; }
        // The result at index, or null past either end.
        const engine::ui::RaycastResult* At(int index) const {
            return index >= 0 && static_cast<std::size_t>(index) < m_List.size() ? &m_List[static_cast<std::size_t>(index)]
                                                                                  : nullptr;
        }

    private:
        std::vector<engine::ui::RaycastResult>& m_List;
    };

    static GameObject* SecondHit(Pointer& eventData, int index);
    static void ExecuteOnButton(Pointer& eventData, int index, Callback callback, bool click);
};

template <typename F>
decltype(auto) HostraExtension::WithHandler(HostraHandlerKind kind, F&& fn) {
    using namespace engine::ui;
    switch (kind) {
        case HostraHandlerKind::PointerDown: return fn.template operator()<IPointerDownHandler>();
        case HostraHandlerKind::PointerUp: return fn.template operator()<IPointerUpHandler>();
        case HostraHandlerKind::Dragging: return fn.template operator()<IDragHandler>();
        case HostraHandlerKind::EndDrag: return fn.template operator()<IEndDragHandler>();
        case HostraHandlerKind::BeginDrag: return fn.template operator()<IBeginDragHandler>();
        case HostraHandlerKind::InitializePotentialDrag: return fn.template operator()<IInitializePotentialDragHandler>();
        case HostraHandlerKind::Drop: return fn.template operator()<IDropHandler>();
        case HostraHandlerKind::Click: break;
    }
    return fn.template operator()<IPointerClickHandler>();
}

template <typename T>
engine::GameObject* HostraExtension::ExecuteSecondRaycast(Pointer& eventData, int index, Handler<T> handler) {
    GameObject* go = SecondHit(eventData, index);
    if (go) Events::ExecuteHierarchy<T>(go, eventData, handler);
    return go;
}

template <typename T, typename THandler>
engine::GameObject* HostraExtension::RaycastTarget(Pointer& eventData, Handler<THandler> handler, int index) {
    GameObject* receiver = nullptr;
    {
        Hits hits(eventData);
        GameObject* current = eventData.pointerCurrentRaycast.gameObject.Get();
        int count = -1;
        const T* last = nullptr;
        for (const auto& hit : hits.list()) {
            GameObject* go = hit.gameObject.Get();
            if (!go) continue;
            const T* owner = go->GetComponentInParent<T>();
            if (owner && owner != last) {
                ++count;
                last = owner;
            }
            if (go == current) --count;
            if (count == index) {
                receiver = go;
                break;
            }
        }
    }
    if (receiver) Events::ExecuteHierarchy<THandler>(receiver, eventData, handler);
    return receiver;
}

template <typename T>
engine::GameObject* HostraExtension::RaycastTarget(Pointer& eventData, std::string_view kind, int index) {
    using namespace engine::ui;
    if (kind == "pointerDown") return RaycastTarget<T, IPointerDownHandler>(eventData, &EventFunctor<IPointerDownHandler>::Call, index);
    if (kind == "pointerUp") return RaycastTarget<T, IPointerUpHandler>(eventData, &EventFunctor<IPointerUpHandler>::Call, index);
    return RaycastTarget<T, IPointerClickHandler>(eventData, &EventFunctor<IPointerClickHandler>::Call, index);
}

template <typename T>
std::shared_ptr<T> HostraExtension::LoadAsset(const std::string& address) {
    auto handle = engine::content::Content::LoadAssetAsync<T>(address);
    if (!handle.IsDone() && !handle.WaitForCompletion(s_LoadAssetTimeoutSeconds)) {
        engine::Debug::LogError("HostraExtension.LoadAsset: " + address + " did not load in time");
        return nullptr;
    }
    if (handle.Status() != engine::content::AsyncOperationStatus::Succeeded || !handle.Result()) {
        engine::Debug::LogError("HostraExtension.LoadAsset: " + address + " failed to load: " + handle.ErrorMessage());
        return nullptr;
    }
    return handle.Result();
}

}  // namespace CV
