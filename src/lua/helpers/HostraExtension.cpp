/*
 * Re-runs UI raycasts so that a pointer event can be passed to another object under the pointer,
 * and adds shortcuts over widgets, timelines, physics and the device. The click-through calls
 * raycast into a Hits list, pick an entry by index, then adjust the event or send it to a handler.
 * A callback waiting for a click is stored in the button's own click event under a key derived
 * from the button, so this code keeps no list of them. Null widgets, directors and scene objects
 * are mostly ignored, while malformed script tables and a missing activity throw.
 */
#include "lua/helpers/HostraExtension.h"

#include <cfloat>
#include <cstdint>
#include <stdexcept>

#include "engine/anim/Animation.h"
#include "engine/anim/ControlClip.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/core/Application.h"
#include "engine/core/Hash128.h"
#include "engine/core/Transform.h"
#include "engine/device/GameActivity.h"
#include "engine/device/ProcessMemory.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/rig/CameraShotClip.h"
#include "engine/rig/VirtualCameraBase.h"
#include "engine/text/TextMeshBase.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeshDropdown.h"
#include "engine/ui/TextMeshUI.h"
#include "engine/ui/Widgets.h"

namespace CV {

namespace {

using engine::ui::Button;
using engine::ui::IPointerClickHandler;
using engine::ui::IPointerDownHandler;
using engine::ui::RaycastResult;

// The identity of the one callback that may wait on a button; a new one replaces it.
engine::DelegateKey WaitingKey(const Button* button, bool click) {
    // The same button and kind give an equal key, so a later call can remove an earlier callback
    // without having kept it. The last part separates the two kinds: a callback left by a press
    // (2) is not replaced by one for a click (1).
    return {button, 0x486f737472u, click ? 1u : 2u};
}

// Throws instead of returning null, so callers can dereference the result directly. The returned
// shared pointer keeps the activity alive for the length of the call made on it.
std::shared_ptr<engine::device::GameActivity> Activity() {
    auto activity = engine::device::GameActivity::Current();
    if (!activity) throw engine::device::JavaException("no current activity");
    return activity;
}

// The 1..#t entries of a script's list; a missing or wrong one is an error naming it.
template <typename F>
void ForEachListEntry(const engine::lua::Table& list, const char* what, F&& fn) {
    if (!list) throw std::runtime_error(std::string(what) + ": a table is expected");
    // The length is read once, so entries appended by `fn` are not visited. Indices stay 1-based
    // so that error messages count as the script does, and a hole inside the length reaches `fn`
    // as a nil Ref.
    const lua_Integer length = list.Length();
    for (lua_Integer i = 1; i <= length; ++i) fn(i, list.RawGet<engine::lua::Ref>(i));
}

template <typename Option>
std::vector<Option> ReadOptions(const engine::lua::Table& options, const char* what) {
    // Options are collected here before the caller touches its dropdown: a bad third entry throws
    // and the widget keeps its old options. `text` and `image` are each optional, so an empty
    // table gives a default Option, but a value of the wrong type is an error.
    std::vector<Option> out;
    ForEachListEntry(options, what, [&](lua_Integer i, const engine::lua::Ref& entry) {
        if (entry.Type() != LUA_TTABLE)
            throw std::runtime_error(std::string(what) + ": entry " + std::to_string(i) + " is not a table");
        engine::lua::Table option(entry.Clone());
        Option o;
        engine::lua::Ref text = option.Get<engine::lua::Ref>("text");
        if (!text.IsNil()) {
            auto value = text.TryAs<std::string>();
            if (!value) throw std::runtime_error(std::string(what) + ": entry " + std::to_string(i) + " has a text that is not a string");
            o.text = *value;
        }
        engine::lua::Ref image = option.Get<engine::lua::Ref>("image");
        if (!image.IsNil()) {
            auto sprite = image.TryAs<engine::render::Sprite*>();
            if (!sprite) throw std::runtime_error(std::string(what) + ": entry " + std::to_string(i) + " has an image that is not a sprite");
            o.image = engine::ObjRef<engine::render::Sprite>(*sprite);
        }
        out.push_back(std::move(o));
    });
    return out;
}

// Sets the object first, then recurses into each child, so the whole subtree ends up on one layer.
void SetLayerTree(engine::Transform* t, int layer) {
    t->gameObject()->set_layer(layer);
    for (int i = 0; i < t->childCount(); ++i) SetLayerTree(t->GetChild(i), layer);
}

}  // namespace

// Without a current event system no raycast is made.
HostraExtension::Hits::Hits(Pointer& eventData) : m_List(ListPool<RaycastResult>::Get()) {
    if (auto* system = engine::ui::EventSystem::current()) system->RaycastAll(eventData, m_List);
}

// Names are matched exactly, including case. Anything else counts as a click, so "PointerDown"
// with a capital P is sent as a click.
HostraHandlerKind HostraExtension::KindFromName(std::string_view name) {
    if (name == "pointerDown") return HostraHandlerKind::PointerDown;
    if (name == "pointerUp") return HostraHandlerKind::PointerUp;
    if (name == "dragging") return HostraHandlerKind::Dragging;
    if (name == "endDrag") return HostraHandlerKind::EndDrag;
    if (name == "beginDrag") return HostraHandlerKind::BeginDrag;
    if (name == "initializePotentialDrag") return HostraHandlerKind::InitializePotentialDrag;
    return HostraHandlerKind::Click;
}

HostraHandlerKind HostraExtension::KindFromNumber(int number) {
    // The range is tested before the cast so that no value outside the enum is produced: 0 and 8
    // both become Click. The limits have to follow the enum if kinds are added.
    return number >= 1 && number <= 7 ? static_cast<HostraHandlerKind>(number) : HostraHandlerKind::Click;
}

// ---- Click-through ----

engine::GameObject* HostraExtension::SecondHit(Pointer& eventData, int index) {
    // Ends a negative index before a raycast is spent on it.
    if (index < 0) return nullptr;
    Hits hits(eventData);
    GameObject* current = eventData.pointerCurrentRaycast.gameObject.Get();
    // Entries whose object is gone, or is the one the event is already on, are passed over. With
    // hits A, B, C and A current, index 0 gives B and index 2 gives C.
    for (std::size_t i = static_cast<std::size_t>(index); i < hits.list().size(); ++i) {
        GameObject* go = hits.list()[i].gameObject.Get();
        if (go && go != current) return go;
    }
    return nullptr;
}

engine::GameObject* HostraExtension::ExecuteSecondRaycast(Pointer& eventData, int index) {
    return ExecuteSecondRaycast<IPointerClickHandler>(eventData, index, &engine::ui::EventFunctor<IPointerClickHandler>::Call);
}

engine::GameObject* HostraExtension::ExecuteSecondRaycast(Pointer& eventData, int index, std::string_view kind) {
    // WithHandler turns the run-time kind into a type. The same H selects both the handler
    // interface and the functor that calls it, so the two cannot disagree.
    return WithHandler(KindFromName(kind), [&]<typename H>() {
        return ExecuteSecondRaycast<H>(eventData, index, &engine::ui::EventFunctor<H>::Call);
    });
}

void HostraExtension::RaycastTarget(Pointer& eventData, int kind, GameObject* target) {
    if (!target) return;
    // No raycast is made here; the event goes to the target's hierarchy with its raycast data as
    // it stands.
    WithHandler(KindFromNumber(kind), [&]<typename H>() { Events::ExecuteHierarchy<H>(target, eventData); });
}

engine::GameObject* HostraExtension::GetSecondRaycast(Pointer& eventData) {
    Hits hits(eventData);
    // Takes the first hit as it is. Unlike SecondHit, it does not compare with the event's current
    // object and may return that same one.
    const RaycastResult* first = hits.At(0);
    return first ? first->gameObject.Get() : nullptr;
}

engine::GameObject* HostraExtension::GetClickReceiver(Pointer& eventData, int index,
                                                      const std::function<bool(engine::Component&)>& isType) {
    GameObject* go = nullptr;
    {
        // The list lives only in this block, so it is gone before the caller's predicate runs.
        Hits hits(eventData);
        if (const RaycastResult* hit = hits.At(index)) go = hit->gameObject.Get();
    }
    if (!go) return nullptr;
    // The event now points at the hit itself, whatever is returned below. Only the object is
    // replaced; the other raycast fields keep their values.
    eventData.pointerCurrentRaycast.gameObject = engine::ObjRef<GameObject>(go);
    if (!isType) return go;
    // Climbs from the hit to the nearest ancestor with a component the predicate accepts. For an
    // icon inside a button, a predicate for buttons returns the button's object while the event
    // still names the icon.
    for (engine::Transform* t = go->transform(); t; t = t->parent())
        for (engine::Component* c : t->gameObject()->components())
            if (c && !c->IsDestroying() && isType(*c)) return t->gameObject();
    // Nothing matched, so the hit itself is returned; a non-null result is therefore no proof of a
    // match.
    return go;
}

bool HostraExtension::CompareClickReceiver(GameObject* object, GameObject* target, bool precise) {
    // Two nulls count as equal, one null does not.
    if (!object || !target) return !object && !target;
    if (precise) return object == target;
    // The loose comparison has a direction: with a button as `object` and its label as `target` it
    // holds, but not with the two swapped.
    return target->transform()->IsChildOf(object->transform());
}

// Sends the event to the hit at `index` and arranges for the callback. If a Button handles clicks
// there, the callback waits in its click event; otherwise it runs directly after the dispatch. For
// a press (`click` false) it stays on the button until a click is reported, which may be long
// after this call returns.
void HostraExtension::ExecuteOnButton(Pointer& eventData, int index, Callback callback, bool click) {
    RaycastResult hit;
    {
        // The hit is copied so that nothing below depends on the list, which ends with this block
        // before any handler runs.
        Hits hits(eventData);
        if (const RaycastResult* found = hits.At(index)) hit = *found;
    }
    GameObject* go = hit.gameObject.Get();
    Button* button = nullptr;
    if (go) {
        GameObject* handlerObject = Events::GetEventHandler<IPointerClickHandler>(go);
        button = handlerObject ? handlerObject->GetComponent<Button>() : nullptr;
        // Shared with the delegate, because after a press the delegate can outlive this call.
        auto reported = std::make_shared<bool>(false);
        const engine::ObjRef<Button> buttonRef(button);
        engine::DelegateKey key;
        if (button && callback) {
            key = WaitingKey(button, click);
            engine::PersistentEvent<>& onClick = button->onClick();
            // Removal goes by key, so an empty function is enough to name the waiting callback.
            // Without this step, two presses before one click would leave both callbacks waiting.
            onClick.Remove(engine::Delegate<void()>([] {}, key));
            onClick.Add(engine::Delegate<void()>(
                [weak = buttonRef, key, reported, callback] {
                    *reported = true;
                    // Unhooks before calling back. In the reverse order, a callback that puts a
                    // new one on the same button would have it removed straight away, since both
                    // share the key.
                    if (Button* b = weak.Get()) b->onClick().Remove(engine::Delegate<void()>([] {}, key));
                    callback();
                },
                key));
        }
        eventData.pointerCurrentRaycast = hit;
        if (click)
            Events::ExecuteHierarchy<IPointerClickHandler>(go, eventData);
        else
            Events::ExecuteHierarchy<IPointerDownHandler>(go, eventData);
        // A handler may have destroyed the button during the dispatch, so the raw pointer is only
        // tested here and the object is reached through the weak reference.
        if (button) {
            // A click the button did not report leaves nothing waiting on it.
            if (click && callback && !*reported)
                if (Button* b = buttonRef.Get()) b->onClick().Remove(engine::Delegate<void()>([] {}, key));
            // The button is now responsible for the callback: if it did not report the click, the
            // callback is dropped, not run below.
            return;
        }
    }
    if (callback) callback();
}

void HostraExtension::ExecuteClickHandler(Pointer& eventData, int index, Callback callback) {
    ExecuteOnButton(eventData, index, std::move(callback), true);
}

void HostraExtension::ExecutePointerDownHandler(Pointer& eventData, int index, Callback callback) {
    ExecuteOnButton(eventData, index, std::move(callback), false);
}

// Calls no handler; it only rewrites the event so that it describes a drag of the object under
// `index`.
void HostraExtension::ExecuteDragHandler(Pointer& eventData, int index) {
    RaycastResult hit;
    {
        Hits hits(eventData);
        if (const RaycastResult* found = hits.At(index)) hit = *found;
    }
    // When the index finds nothing, `hit` is still default-constructed, so both raycasts are
    // overwritten with an empty result while the press and drag objects stay as they were.
    eventData.pointerCurrentRaycast = hit;
    eventData.pointerPressRaycast = hit;
    if (GameObject* go = hit.gameObject.Get()) {
        // The hit may be a child without drag handling, so the object that handles drags for it
        // becomes both press and drag target.
        GameObject* dragObject = Events::GetEventHandler<engine::ui::IDragHandler>(go);
        eventData.set_pointerPress(dragObject);
        eventData.pointerDrag = engine::ObjRef<GameObject>(dragObject);
    }
    eventData.dragging = true;
}

// ---- Physics and camera ----

bool HostraExtension::PhysicsRaycast(const engine::Ray& ray, engine::RaycastHit& hit, float maxDistance) {
    return engine::Physics::Raycast(ray, maxDistance, engine::Physics::DefaultRaycastLayers, hit);
}

engine::Bounds HostraExtension::GetCameraPlaneBounds(engine::render::Camera* camera, const engine::Plane& plane) {
    // Starting from inverted extremes lets the first point set both ends: (2,0,1) and (-3,0,5)
    // give a minimum of (-3,0,1) and a maximum of (2,0,5). Without a camera, or when no corner ray
    // meets the plane, the extremes go into the bounds unchanged.
    engine::Vector3 lo(FLT_MAX, FLT_MAX, FLT_MAX), hi(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    if (camera) {
        for (const engine::Vector3& corner : s_ViewportCorners) {
            const engine::Ray ray = camera->ViewportPointToRay(corner);
            float enter = 0;
            // A corner whose ray misses the plane is left out, so the box covers only the corners
            // that meet it.
            if (!plane.Raycast(ray, enter)) continue;
            const engine::Vector3 point = ray.GetPoint(enter);
            lo = engine::Vector3::Min(lo, point);
            hi = engine::Vector3::Max(hi, point);
        }
    }
    engine::Bounds bounds;
    bounds.SetMinMax(lo, hi);
    return bounds;
}

// ---- UI widgets ----

void HostraExtension::SetOptions(engine::ui::Dropdown* dropdown, const engine::lua::Table& options) {
    if (!dropdown) return;
    dropdown->set_options(ReadOptions<engine::ui::Dropdown::OptionData>(options, "SetOptions"));
}

void HostraExtension::SetOptions(engine::text::TextMeshDropdown* dropdown, const engine::lua::Table& options) {
    if (!dropdown) return;
    auto list = ReadOptions<engine::text::TextMeshDropdown::OptionData>(options, "SetOptions");
    // The script's table has no colour entry, so each option is set to opaque white.
    for (auto& o : list) o.color = engine::Color(1, 1, 1, 1);
    dropdown->set_options(std::move(list));
}

void HostraExtension::SetAlpha(engine::ui::Image* image, float alpha) {
    if (!image) return;
    // Reads the colour back first so that red, green and blue survive; `alpha` is passed on
    // without clamping.
    engine::Color c = image->color();
    c.a = alpha;
    image->set_color(c);
}

void HostraExtension::SetAlpha(engine::text::TextMeshUI* text, float alpha) {
    if (!text) return;
    engine::Color c = text->color();
    c.a = alpha;
    text->set_color(c);
}

void HostraExtension::SetGLXGradientColor(engine::text::TextMeshBase* text, const engine::Color& c1, const engine::Color& c2,
                                          const engine::Color& c3, const engine::Color& c4) {
    if (text) text->set_vertexGradient(engine::text::VertexGradient(c1, c2, c3, c4));
}

void HostraExtension::SetWidth(engine::ui::RectTransform* rect, float width) {
    if (rect) rect->set_sizeDelta({width, rect->sizeDelta().y});
}

void HostraExtension::SetHeight(engine::ui::RectTransform* rect, float height) {
    if (rect) rect->set_sizeDelta({rect->sizeDelta().x, height});
}

void HostraExtension::SetSize(engine::ui::RectTransform* rect, float width, float height) {
    if (rect) rect->set_sizeDelta({width, height});
}

float HostraExtension::CalcTextPreferredWidth(engine::ui::Text* text, const std::string& content) {
    if (!text) return 0;
    engine::text::TextGenerator generator;
    // The generator measures in pixels, and the division converts to the text's units: 120 pixels
    // at 2 per unit give 60.
    return generator.GetPreferredWidth(content, text->GetGenerationSettings({0, 0})) / text->pixelsPerUnit();
}

float HostraExtension::CalcTextPreferredHeight(engine::ui::Text* text, const std::string& content) {
    if (!text) return 0;
    engine::text::TextGenerator generator;
    // Height depends on where lines wrap, so the text's present width is passed in; a resized text
    // needs a new measurement.
    const engine::Vector2 extents(text->GetPixelAdjustedRect().width(), 0);
    return generator.GetPreferredHeight(content, text->GetGenerationSettings(extents)) / text->pixelsPerUnit();
}

// ---- Scene objects, assets and timelines ----

void HostraExtension::SetLayers(GameObject* object, int layer) {
    // Checked before the null test, so a bad layer throws even when there is no object.
    if (layer < 0 || layer > 31) throw std::out_of_range("SetLayers: layer " + std::to_string(layer) + " is outside 0..31");
    if (object) SetLayerTree(object->transform(), layer);
}

void HostraExtension::SetPositions(engine::render::LineRenderer* line, const engine::lua::Table& positions) {
    if (!line) return;
    // Points are gathered first, so a bad entry throws before the line is changed.
    std::vector<engine::Vector3> points;
    ForEachListEntry(positions, "SetPositions", [&](lua_Integer i, const engine::lua::Ref& entry) {
        auto v = entry.TryAs<engine::Vector3>();
        if (!v) throw std::runtime_error("SetPositions: entry " + std::to_string(i) + " is not a vector");
        points.push_back(*v);
    });
    line->SetPositions(std::move(points));
}

void HostraExtension::Replay(engine::Animation* animation, const std::optional<std::string>& clipName) {
    if (!animation) return;
    animation->Stop();
    // Only an absent name selects the default Play; an empty string is still passed on as a clip
    // name.
    if (clipName)
        animation->Play(*clipName);
    else
        animation->Play();
}

void HostraExtension::SetDirectorGenericBinding(engine::anim::PlayableDirector* director, const std::string& streamName,
                                                engine::Object* value) {
    engine::anim::TimelineAsset* timeline = director ? director->timelineAsset() : nullptr;
    if (!timeline) return;
    for (const engine::anim::PlayableBinding& output : timeline->outputs())
        if (output.streamName == streamName) {
            // Stops at the first output with that name; later ones sharing it keep their binding.
            director->SetGenericBinding(output.sourceObject, value);
            return;
        }
}

void HostraExtension::SetDirectorReferenceValue(engine::anim::PlayableDirector* director, const std::string& trackName,
                                                engine::Object* value, bool takeClipDuration) {
    engine::anim::TimelineAsset* timeline = director ? director->timelineAsset() : nullptr;
    if (!timeline) return;
    for (engine::anim::TrackAsset* track : timeline->GetOutputTracks()) {
        if (track->name() != trackName) continue;
        // Unlike SetDirectorGenericBinding, this goes on through every track of that name and
        // every control clip on it.
        for (engine::anim::TimelineClip& clip : track->clips()) {
            auto* control = dynamic_cast<engine::anim::ControlClip*>(clip.asset());
            if (!control) continue;
            director->SetReferenceValue(control->sourceGameObject.exposedName, value);
            // The length comes from a director on the given object; if the value is no GameObject
            // or has none, the clip keeps its own. The duration is written to the clip in the
            // timeline, while the reference is stored in the director.
            if (takeClipDuration)
                if (auto* go = dynamic_cast<GameObject*>(value))
                    if (auto* inner = go->GetComponent<engine::anim::PlayableDirector>()) clip.set_duration(inner->duration());
            director->RebuildGraph();
        }
    }
}

void HostraExtension::SetVirtualCamera(engine::anim::PlayableDirector* director, const std::string& trackName,
                                       const std::string& clipName, engine::rig::VirtualCameraBase* camera) {
    engine::anim::TimelineAsset* timeline = director ? director->timelineAsset() : nullptr;
    if (!timeline) return;
    for (engine::anim::TrackAsset* track : timeline->GetOutputTracks()) {
        if (track->name() != trackName) continue;
        for (engine::anim::TimelineClip& clip : track->clips()) {
            auto* shot = dynamic_cast<engine::rig::CameraShotClip*>(clip.asset());
            // Track and clip name must both match, and each camera shot that does is bound, not
            // just the first.
            if (!shot || clip.displayName() != clipName) continue;
            director->SetReferenceValue(shot->virtualCamera.exposedName, camera);
            director->RebuildGraph();
        }
    }
}

// ---- Device and text ----

std::string HostraExtension::GetMd5Hash(std::string_view input) { return engine::Hash128::Compute(input).ToString(); }

std::string HostraExtension::GetPhoneInfo() { return Activity()->getPhoneInfo(); }

bool HostraExtension::IsGoogleValid() { return Activity()->isGoogleValid(); }

float HostraExtension::GetBatteryTemperature() {
    auto intent = Activity()->registerReceiver(engine::device::BroadcastIntent::kBatteryChanged);
    // Three results need telling apart: 0 when there is no intent, -0.1 when the intent lacks the
    // reading (-1 / 10), and otherwise degrees, such as 31.2 for 312.
    if (!intent) return 0;
    const int tenths = intent->getIntExtra("temperature", -1);
    // Tenths of a degree are already one decimal: rounding them changes nothing.
    return static_cast<float>(static_cast<double>(tenths) / 10.0);
}

bool HostraExtension::IsWifi() {
    return engine::Application::internetReachability() == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

int HostraExtension::GetUsedPssMemory() {
    const auto kib = engine::device::ProcessMemory::TotalPssKiB();
    if (!kib) return -1;
    // Whole MiB, rounded down: 350000 KiB gives 341. A failed reading and a value too large for an
    // int both return -1.
    const std::int64_t mib = *kib / 1024;
    return mib > INT32_MAX ? -1 : static_cast<int>(mib);
}

int HostraExtension::GetKeyboardHeight() {
    const engine::RectInt frame = Activity()->getWindowVisibleDisplayFrame();
    // The keyboard's height is what the visible frame lacks: 2400 - 1500 gives 900. Other areas
    // the frame leaves out, such as the status bar, are counted too, so the result can be above
    // zero with no keyboard open.
    return engine::Screen::height() - frame.height();
}

}  // namespace CV
