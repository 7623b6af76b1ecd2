/*
 * Plays keyed float curves onto objects. A clip stores curves by child path, type and property;
 * sampling looks up each type and property in one shared setter table and writes the value to the
 * object found. An Animation keeps a named state with its own clock for each clip, and enabling
 * the component puts it in a shared list that one player step walks each frame. Advance then moves
 * the clocks of enabled states, sends the events passed and applies the pose. Play itself only
 * switches states on and off, so the pose changes when that step or Sample runs.
 */
#include "engine/anim/Animation.h"
#include "engine/ui/InterfaceCast.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

namespace {
using Setter = Animation::PropertySetter;

// OnEnable appends to this list and OnDisable removes from it. As a function-local static it is
// built on first use, whatever order other statics start in.
std::vector<Animation*>& ActiveAnimations() {
    static std::vector<Animation*> s_List;
    return s_List;
}

void SetAxis(Vector3& v, char axis, float value) {
    if (axis == 'x') v.x = value;
    if (axis == 'y') v.y = value;
    if (axis == 'z') v.z = value;
}

void SetAxis2(Vector2& v, char axis, float value) {
    if (axis == 'x') v.x = value;
    if (axis == 'y') v.y = value;
}

// Keyed by type and property name. RegisterProperty writes to the same map, so it can add a
// property or replace a built-in one. The type is merely part of the key; each setter finds the
// component it needs itself.
std::map<std::pair<std::string, std::string>, Setter>& Properties() {
    static std::map<std::pair<std::string, std::string>, Setter> s_Map = [] {
        std::map<std::pair<std::string, std::string>, Setter> m;
        for (char axis : {'x', 'y', 'z'}) {
            const std::string a(1, axis);
            // Reads the whole position, changes one axis and writes it back, so curves for x, y
            // and z can run in any order without undoing each other.
            Setter pos = [axis](GameObject* go, float v) {
                Vector3 p = go->transform()->localPosition();
                SetAxis(p, axis, v);
                go->transform()->set_localPosition(p);
            };
            Setter scale = [axis](GameObject* go, float v) {
                Vector3 s = go->transform()->localScale();
                SetAxis(s, axis, v);
                go->transform()->set_localScale(s);
            };
            Setter euler = [axis](GameObject* go, float v) {
                Vector3 e = go->transform()->localEulerAngles();
                SetAxis(e, axis, v);
                go->transform()->set_localEulerAngles(e);
            };
            // Both names get the same setters, since these work through the object's transform
            // whichever kind it is.
            for (const char* type : {"Transform", "RectTransform"}) {
                m[{type, "m_LocalPosition." + a}] = pos;
                m[{type, "m_LocalScale." + a}] = scale;
                m[{type, "localEulerAnglesRaw." + a}] = euler;
            }
        }
        for (char axis : {'x', 'y'}) {
            const std::string a(1, axis);
            m[{"RectTransform", "m_AnchoredPosition." + a}] = [axis](GameObject* go, float v) {
                auto* rt = ui::InterfaceCast<ui::RectTransform>(go->transform());
                if (!rt) return;
                Vector2 p = rt->anchoredPosition();
                SetAxis2(p, axis, v);
                rt->set_anchoredPosition(p);
            };
            m[{"RectTransform", "m_SizeDelta." + a}] = [axis](GameObject* go, float v) {
                auto* rt = ui::InterfaceCast<ui::RectTransform>(go->transform());
                if (!rt) return;
                Vector2 s = rt->sizeDelta();
                SetAxis2(s, axis, v);
                rt->set_sizeDelta(s);
            };
        }
        m[{"CanvasGroup", "m_Alpha"}] = [](GameObject* go, float v) {
            if (auto* g = go->GetComponent<ui::CanvasGroup>()) g->set_alpha(v);
        };
        const char* channels = "rgba";
        // The index picks both the letter in the key and the colour channel, so 3 makes
        // "m_Color.a" and writes alpha. The type names can share a setter because it looks up the
        // Graphic base.
        for (int i = 0; i < 4; ++i) {
            Setter color = [i](GameObject* go, float v) {
                auto* g = go->GetComponent<ui::Graphic>();
                if (!g) return;
                Color c = g->color();
                c[i] = v;
                g->set_color(c);
            };
            for (const char* type : {"Graphic", "Image", "RawImage", "Text"})
                m[{type, std::string("m_Color.") + channels[i]}] = color;
        }
        // A float curve drives an on/off flag here: values above 0.5 activate the object, and 0.5
        // itself deactivates it.
        m[{"GameObject", "m_IsActive"}] = [](GameObject* go, float v) { go->SetActive(v > 0.5f); };
        return m;
    }();
    return s_Map;
}

// With length 2 and time 2.5, Loop gives 0.5, PingPong gives 1.5 and the other modes hold at 2. An
// empty clip gives 0 before any division by its length.
float WrapTime(float time, float length, WrapMode mode) {
    if (length <= 0) return 0;
    switch (mode) {
        case WrapMode::Loop: return Mathf::Repeat(time, length);
        case WrapMode::PingPong: return Mathf::PingPong(time, length);
        default: return Mathf::Clamp(time, 0.0f, length);
    }
}
}  // namespace

// ---- clip ----

float AnimationClip::length() const {
    // A negative length means none was set, while an explicit 0 counts. Otherwise curves ending at
    // 1 and 2.5 give 2.5, and a clip without curves gives 0.
    if (m_Length >= 0) return m_Length;
    float end = 0;
    for (const Binding& b : m_Bindings) end = Mathf::Max(end, b.curve.endTime());
    return end;
}

void AnimationClip::SetCurve(const std::string& relativePath, const std::string& type, const std::string& propertyName,
                             AnimationCurve curve) {
    // Path, type and property together identify a binding, so setting the same one again replaces
    // its curve and no two curves compete for one value.
    for (Binding& b : m_Bindings)
        if (b.path == relativePath && b.type == type && b.property == propertyName) {
            b.curve = std::move(curve);
            return;
        }
    m_Bindings.push_back({relativePath, type, propertyName, std::move(curve)});
}

void AnimationClip::AddEvent(AnimationEvent event) {
    auto at = std::upper_bound(m_Events.begin(), m_Events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    m_Events.insert(at, std::move(event));
}

void AnimationClip::FireEvents(GameObject* go, float from, float to, bool loop) const {
    if (!go || m_Events.empty() || !(to > from)) return;
    // A receiver may change the clip: send copies.
    std::vector<AnimationEvent> due;
    const float len = length();
    // The start is normally left out because the previous step already sent it as its end. At from
    // <= 0 it is included, or an event at time 0 would be missed on the first step. The events are
    // stored in time order, so each range yields them in that order.
    auto collect = [&](float a, float b, bool includeStart) {
        for (const AnimationEvent& e : m_Events)
            if ((includeStart ? e.time >= a : e.time > a) && e.time <= b) due.push_back(e);
    };
    // An infinite length has no passes to count, so it is treated as one plain range.
    if (!loop || len <= 0 || !std::isfinite(len)) {
        collect(from, to, from <= 0);
    } else {
        const float start = Mathf::Repeat(from, len);
        // With length 1, going from 0.9 to 2.3 crosses 2 ends: the events after 0.9 up to 1 are
        // sent, then one whole pass, then those from 0 to 0.3. Going to 5.3 instead still sends
        // the whole pass once, which bounds the messages after a long frame.
        const float passes = std::floor(to / len) - std::floor(from / len);
        if (passes <= 0) {
            collect(start, Mathf::Repeat(to, len), from <= 0);
        } else {
            collect(start, len, from <= 0);
            if (passes > 1) collect(0, len, true);
            collect(0, Mathf::Repeat(to, len), true);
        }
    }
    for (const AnimationEvent& e : due) go->SendMessage(e.functionName, e);
}

void AnimationClip::SampleAnimation(GameObject* go, float time) const {
    if (!go) return;
    std::vector<GameObject*> touched;
    for (const Binding& b : m_Bindings) {
        Transform* target = b.path.empty() ? go->transform() : go->transform()->Find(b.path);
        // A missing child or unknown property skips only this binding; the remaining curves still
        // apply.
        if (!target) continue;
        const Setter* setter = Animation::FindProperty(b.type, b.property);
        if (!setter) continue;
        (*setter)(target->gameObject(), b.curve.Evaluate(time));
        if (std::find(touched.begin(), touched.end(), target->gameObject()) == touched.end())
            touched.push_back(target->gameObject());
    }
    // Notified after all curves are written, and once per object, so receivers see the finished
    // pose rather than one half applied.
    for (GameObject* t : touched) Behaviour::SendDidApplyAnimationProperties(t);
}

// ---- state ----

float AnimationState::length() const {
    AnimationClip* c = m_Clip.Get();
    return c ? c->length() : 0.0f;
}

float AnimationState::normalizedTime() const {
    const float len = length();
    return len > 0 ? m_Time / len : 0.0f;
}

void AnimationState::set_normalizedTime(float v) { m_Time = v * length(); }

// ---- component ----

void Animation::RegisterProperty(const std::string& type, const std::string& property, PropertySetter setter) {
    Properties()[{type, property}] = std::move(setter);
}

// Returns null for an unknown pair. The pointer leads into the map, where it stays valid while
// other properties are added.
const Animation::PropertySetter* Animation::FindProperty(const std::string& type, const std::string& property) {
    auto& m = Properties();
    auto it = m.find({type, property});
    return it == m.end() ? nullptr : &it->second;
}

// Adds the shared step once per player. The step's closure owns the token, so when a player drops
// its steps the token expires and the next call registers again, even if a new player has the same
// address. Without a current player nothing happens, which is why both OnEnable and Play call
// this.
void Animation::EnsureUpdateStep() {
    static std::weak_ptr<int> s_Token;
    static Player* s_Player = nullptr;
    Player* p = Player::Current();
    if (!p || (p == s_Player && !s_Token.expired())) return;
    auto token = std::make_shared<int>(0);
    s_Token = token;
    s_Player = p;
    p->AddStep(PlayerPhase::PostUpdate, "Animation.Update", [token] {
        // Works on a snapshot of handles, since advancing may enable, disable or destroy
        // components and so alter the shared list. A handle that no longer resolves is skipped.
        std::vector<ObjRef<Animation>> list(ActiveAnimations().begin(), ActiveAnimations().end());
        const float dt = Time::deltaTime();
        for (auto& ref : list)
            if (Animation* a = ref.Get()) a->Advance(dt);
    });
}

AnimationState* Animation::AddState(const std::string& name) {
    // Each state is allocated on its own, so pointers from GetState survive growth of the list.
    // They end when RemoveClip erases the state.
    m_States.push_back(std::make_unique<AnimationState>());
    m_States.back()->m_Name = name;
    return m_States.back().get();
}

void Animation::AddClip(AnimationClip* clip, const std::string& newName) {
    if (!clip) {
        Debug::LogError("Animation.AddClip: the clip is null.");
        return;
    }
    // Reusing a name keeps the state's time, speed and enabled flag, so a playing name carries on
    // with the new clip from its current time. The wrap mode is taken from the new clip.
    AnimationState* s = GetState(newName);
    if (!s) s = AddState(newName);
    s->m_Clip = ObjRef<AnimationClip>(clip);
    s->m_WrapMode = clip->wrapMode();
}

void Animation::RemoveClip(const std::string& name) {
    std::erase_if(m_States, [&](const std::unique_ptr<AnimationState>& s) { return s->m_Name == name; });
}

AnimationClip* Animation::GetClip(const std::string& name) const {
    AnimationState* s = GetState(name);
    return s ? s->clip() : nullptr;
}

AnimationState* Animation::GetState(const std::string& name) const {
    for (auto& s : m_States)
        if (s->m_Name == name) return s.get();
    return nullptr;
}

bool Animation::Play(PlayMode mode) {
    AnimationClip* c = m_Clip.Get();
    if (!c) return false;
    // Looks for the default clip by identity, as it may have been added under another name. If no
    // state holds it, it is added under its own name first.
    for (auto& s : m_States)
        if (s->clip() == c) return Play(s->m_Name, mode);
    AddClip(c, c->name());
    return Play(c->name(), mode);
}

bool Animation::Play(const std::string& name, PlayMode) {
    AnimationState* state = GetState(name);
    // Fails before any state is touched, so asking for a missing clip leaves the current one
    // playing.
    if (!state || !state->clip()) return false;
    for (auto& s : m_States) {
        if (s.get() == state) continue;
        s->m_Enabled = false;
        s->m_Time = 0;
    }
    // The time is left alone, so a state paused through set_enabled(false) resumes where it stood.
    state->m_Enabled = true;
    Animation::EnsureUpdateStep();
    return true;
}

void Animation::Stop() {
    for (auto& s : m_States) {
        s->m_Enabled = false;
        s->m_Time = 0;
    }
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = GetState(name)) {
        s->m_Enabled = false;
        s->m_Time = 0;
    }
}

void Animation::Rewind() {
    for (auto& s : m_States) s->m_Time = 0;
}

void Animation::Rewind(const std::string& name) {
    if (AnimationState* s = GetState(name)) s->m_Time = 0;
}

// A looping or ClampForever state stays enabled after its end, so this remains true until
// something stops it.
bool Animation::isPlaying() const {
    return std::any_of(m_States.begin(), m_States.end(), [](const auto& s) { return s->m_Enabled; });
}

bool Animation::IsPlaying(const std::string& name) const {
    AnimationState* s = GetState(name);
    return s && s->m_Enabled;
}

void Animation::Apply(const AnimationState& state, float time) {
    if (AnimationClip* c = state.clip()) c->SampleAnimation(gameObject(), time);
}

// Moves no clock and sends no events, so a time assigned through set_time can be shown at once.
void Animation::Sample() {
    for (auto& s : m_States)
        if (s->m_Enabled) Apply(*s, WrapTime(s->m_Time, s->length(), s->m_WrapMode));
}

void Animation::Advance(float deltaTime) {
    // Copy the pointers: a property setter may change the clip list.
    std::vector<AnimationState*> playing;
    for (auto& s : m_States)
        if (s->m_Enabled) playing.push_back(s.get());
    for (AnimationState* s : playing) {
        const float before = s->m_Time;
        s->m_Time += deltaTime * s->m_Speed;
        const float len = s->length();
        // The state's own mode wins, then the component's, and if both are Default the clip plays
        // once.
        WrapMode mode = s->m_WrapMode == WrapMode::Default ? m_WrapMode : s->m_WrapMode;
        if (mode == WrapMode::Default) mode = WrapMode::Once;
        // Playing backwards, the end is time 0. A state without a clip has length 0, so in Once
        // mode forward play ends it on its next step.
        const bool pastEnd = s->m_Speed >= 0 ? s->m_Time >= len : s->m_Time <= 0;
        // Events go out before the pose is applied, and only in forward play. The unwrapped times
        // are passed because FireEvents counts loop passes from them.
        if (AnimationClip* clip = s->clip(); clip && s->m_Speed > 0) clip->FireEvents(gameObject(), before, s->m_Time, mode == WrapMode::Loop);
        if (mode == WrapMode::Once && pastEnd) {
            // The last frame applies, then the clip stops and rewinds.
            Apply(*s, s->m_Speed >= 0 ? len : 0.0f);
            s->m_Enabled = false;
            s->m_Time = 0;
            continue;
        }
        // Only the sampled time is wrapped. The stored clock keeps growing, which lets the next
        // step tell how many ends it crossed.
        Apply(*s, WrapTime(s->m_Time, len, mode));
    }
}

void Animation::OnEnable() {
    ActiveAnimations().push_back(this);
    EnsureUpdateStep();
    if (m_PlayAutomatically && m_Clip) Play();
}

// The states keep their flags and times, so playback pauses here and can go on after enabling,
// unless OnEnable starts the default clip in place of another.
void Animation::OnDisable() { std::erase(ActiveAnimations(), this); }

}  // namespace engine
