#pragma once
// Tweens: a value moved from where it is to an end value over a duration, with easing, a
// delay, loops and callbacks. The tween manager advances every running tween once per frame;
// a sequence advances the tweens it holds.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/anim/Ease.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/math/Math.h"

namespace engine::anim {

enum class LoopType { Restart, Yoyo };

class Sequence;
class TweenManager;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;

    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween() = default;

    // Settings; each answers the tween so calls chain.
    std::shared_ptr<Tween> SetEase(Ease ease);
    // Seconds before the tween starts; the start value is read when it ends.
    std::shared_ptr<Tween> SetDelay(float seconds);
    // -1 loops for ever; any other count below 1 plays once.
    std::shared_ptr<Tween> SetLoops(int loops, LoopType type = LoopType::Restart);
    // Advance by unscaled time instead of scaled time.
    std::shared_ptr<Tween> SetUnscaledTime(bool unscaled = true);
    // When the target dies the tween is killed without a callback.
    std::shared_ptr<Tween> SetTarget(Object* target);
    std::shared_ptr<Tween> OnUpdate(Callback callback);
    std::shared_ptr<Tween> OnComplete(Callback callback);
    std::shared_ptr<Tween> OnKill(Callback callback);

    // Stops the tween for good (OnKill runs once); with complete, it first jumps to its end
    // (the end of the last loop, or of the current one when it loops for ever) and completes.
    // A tween inside a sequence follows its sequence and cannot be killed on its own.
    void Kill(bool complete = false);

    // Not killed (a finished tween is killed). A tween inside a sequence follows its sequence.
    bool IsActive() const;
    // Active and not finished; a delay counts as playing.
    bool IsPlaying() const;
    bool IsComplete() const { return m_Complete; }

    Ease ease() const { return m_Ease; }
    float delay() const { return static_cast<float>(m_Delay); }
    int loops() const { return m_Loops; }
    LoopType loopType() const { return m_LoopType; }
    bool unscaledTime() const { return m_Unscaled; }
    // One loop, without the delay.
    float duration() const { return static_cast<float>(LoopDuration()); }
    // Seconds advanced so far, the delay included.
    float elapsed() const { return static_cast<float>(m_Elapsed); }
    Object* target() const { return m_Extras ? m_Extras->target.Get() : nullptr; }
    Sequence* parent() const;

protected:
    Tween() = default;

    // The length of one loop; not positive or not finite means the tween ends at once.
    virtual double LoopDuration() const = 0;
    // Reads the start values (when the delay ends).
    virtual void Startup() = 0;
    // Applies the state at `local` seconds into loop `loop`.
    virtual void Render(std::int64_t loop, double local) = 0;
    // Back to the start state, without callbacks (a sequence replays its tweens).
    virtual void Rewind() = 0;
    virtual bool TargetsDead() const;

    // Goes to a position (delay included): renders, then OnUpdate and, at the end, OnComplete.
    void GotoElapsed(double elapsed);
    // The loop count to play: 0 for ever.
    int PlayLoops() const;
    // Delay plus every loop (one loop when it loops for ever).
    double Span() const;
    bool started() const { return m_Started; }
    bool killed() const { return m_Killed; }
    Tween* Root() {
        Tween* t = this;
        while (t->m_Parent) t = t->m_Parent;
        return t;
    }
    // Killed because a target died: no callback at all.
    void KillSilently();
    void ResetPlayState();

private:
    friend class Sequence;
    friend class TweenManager;
    void Step(double dt);
    // The common frame of a running tween: still inside the loop it was in, nothing to check
    // or call but the setter. False when the full step must run.
    bool FastStep(double dt) {
        if (m_Watched || m_Parent || m_CachedLoop < 0 || m_Killed) return false;
        const double local = m_Elapsed + dt - m_Delay - m_CachedLoopBegin;
        if (!(local > 0 && local < m_CachedDuration)) return false;
        m_Elapsed += dt;
        Render(m_CachedLoop, local);
        return true;
    }
    void ForceComplete();
    void Invoke(const Callback& callback);
    // What most tweens never set, kept apart so the running ones stay small.
    struct Extras {
        ObjRef<Object> target;
        ObjRef<GameObject> targetObject;  // the target component's object
        bool hasTarget = false;
        Callback onUpdate, onComplete, onKill;
    };
    Extras& extras();

    Ease m_Ease = kDefaultEase;
    double m_Delay = 0;
    int m_Loops = 1;
    LoopType m_LoopType = LoopType::Restart;
    bool m_Unscaled = false;
    std::unique_ptr<Extras> m_Extras;

    double m_Elapsed = 0;
    bool m_Started = false;
    bool m_Complete = false;
    bool m_Completing = false;
    bool m_Killed = false;
    Tween* m_Parent = nullptr;  // the sequence holding this tween
    // The loop the playhead was last found in, so a frame inside it needs no division.
    std::int64_t m_CachedLoop = -1;
    double m_CachedLoopBegin = 0;
    double m_CachedDuration = 0;
    bool m_Watched = false;  // a target or OnUpdate: every frame takes the full step
};

// How a tween reads, mixes and writes a value of type T.
template <typename T>
struct TweenValue {
    using Store = T;
    static Store In(const T& v) { return v; }
    static T Out(const Store& s) { return s; }
    static Store End(const Store&, const Store& end) { return end; }
    static Store Lerp(const Store& a, const Store& b, float e) { return a + (b - a) * e; }
};

template <>
struct TweenValue<Quaternion> {
    // Rotations move by Euler angles, each axis the short way round.
    using Store = Vector3;
    static Store In(const Quaternion& q) { return q.eulerAngles(); }
    static Quaternion Out(const Store& s) { return Quaternion::Euler(s); }
    static Store End(const Store& start, const Store& end) {
        return {start.x + Mathf::DeltaAngle(start.x, end.x), start.y + Mathf::DeltaAngle(start.y, end.y),
                start.z + Mathf::DeltaAngle(start.z, end.z)};
    }
    static Store Lerp(const Store& a, const Store& b, float e) { return Vector3::LerpUnclamped(a, b, e); }
};

template <>
struct TweenValue<Color> {
    using Store = Color;
    static Store In(const Color& v) { return v; }
    static Color Out(const Store& s) { return s; }
    static Store End(const Store&, const Store& end) { return end; }
    static Store Lerp(const Store& a, const Store& b, float e) { return Color::LerpUnclamped(a, b, e); }
};

// A tween of one value through a getter and a setter.
template <typename T, typename Getter, typename Setter>
class ValueTween final : public Tween {
    using V = TweenValue<T>;

public:
    ValueTween(Getter getter, Setter setter, typename V::Store end, double duration)
        : m_Getter(std::move(getter)), m_Setter(std::move(setter)), m_EndGiven(end), m_Start(end), m_End(end),
          m_Duration(duration), m_Inverse(duration > 0 && std::isfinite(duration) ? 1.0 / duration : 0.0) {}

protected:
    double LoopDuration() const override { return m_Duration; }

    void Startup() override {
        m_Start = m_EndGiven;
        try {
            m_Start = V::In(m_Getter());
        } catch (const std::exception& e) {
            Debug::LogError(e.what());
        } catch (...) {
            Debug::LogError("unknown exception");
        }
        m_End = V::End(m_Start, m_EndGiven);
    }

    void Render(std::int64_t loop, double local) override {
        float f = local < m_Duration && m_Inverse > 0 ? static_cast<float>(local * m_Inverse) : 1.0f;
        if (loopType() == LoopType::Yoyo && (loop & 1)) f = 1.0f - f;
        Write(V::Lerp(m_Start, m_End, Evaluate(ease(), f)));
    }

    void Rewind() override {
        if (started()) Write(m_Start);
    }

private:
    void Write(const typename V::Store& value) {
        try {
            m_Setter(V::Out(value));
        } catch (const std::exception& e) {
            Debug::LogError(e.what());
        } catch (...) {
            Debug::LogError("unknown exception");
        }
    }

    Getter m_Getter;
    Setter m_Setter;
    typename V::Store m_EndGiven, m_Start, m_End;
    double m_Duration;
    double m_Inverse;
};

}  // namespace engine::anim
