/*
 * Turns elapsed time into a loop number and a time within that loop for the subclass's Render.
 * Step adds a frame's time and hands the total to GotoElapsed, which calls Startup once the delay
 * is over, renders, then runs OnUpdate and OnComplete; Step then kills a tween that completed.
 * Kill(true) goes through ForceComplete instead, straight to the end of a loop. Setters and
 * callbacks may kill the tween midway, so m_Killed is read again before going on.
 */
#include "engine/anim/Tween.h"

#include <cmath>

#include "engine/anim/Sequence.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Guard.h"

namespace engine::anim {

std::shared_ptr<Tween> Tween::SetEase(Ease ease) {
    m_Ease = ease;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetDelay(float seconds) {
    m_Delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetLoops(int loops, LoopType type) {
    m_Loops = loops == -1 ? -1 : (loops < 1 ? 1 : loops);
    m_LoopType = type;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetUnscaledTime(bool unscaled) {
    m_Unscaled = unscaled;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetTarget(Object* target) {
    Extras& e = extras();
    e.target = ObjRef<Object>(target);
    e.hasTarget = target != nullptr;
    // FastStep refuses a watched tween, so each frame goes through Step and its TargetsDead check.
    m_Watched = e.hasTarget || static_cast<bool>(e.onUpdate);
    auto* component = dynamic_cast<Component*>(target);
    e.targetObject = ObjRef<GameObject>(component ? component->gameObject() : nullptr);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::OnUpdate(Callback callback) {
    extras().onUpdate = std::move(callback);
    m_Watched = m_Extras->hasTarget || static_cast<bool>(m_Extras->onUpdate);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::OnComplete(Callback callback) {
    extras().onComplete = std::move(callback);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::OnKill(Callback callback) {
    extras().onKill = std::move(callback);
    return shared_from_this();
}

bool Tween::IsActive() const { return !m_Killed && (!m_Parent || m_Parent->IsActive()); }

bool Tween::IsPlaying() const {
    if (m_Parent) return m_Parent->IsPlaying();
    return !m_Killed && !m_Complete;
}

bool Tween::TargetsDead() const {
    if (!m_Extras || !m_Extras->hasTarget) return false;
    Object* target = m_Extras->target.Get();
    if (!target || target->IsDestroying()) return true;
    // Slot 0 is read as no game object recorded, so a target that is not a component is judged on
    // itself alone.
    if (m_Extras->targetObject.handle().slot != 0) {
        GameObject* go = m_Extras->targetObject.Get();
        if (!go || go->IsDestroying()) return true;
    }
    return false;
}

int Tween::PlayLoops() const { return m_Loops == -1 ? 0 : m_Loops; }

double Tween::Span() const {
    const double d = LoopDuration();
    if (!(d > 0) || !std::isfinite(d)) return m_Delay;
    return m_Delay + d * (m_Loops > 1 ? m_Loops : 1);
}

Sequence* Tween::parent() const { return static_cast<Sequence*>(m_Parent); }

Tween::Extras& Tween::extras() {
    if (!m_Extras) m_Extras = std::make_unique<Extras>();
    return *m_Extras;
}

void Tween::Invoke(const Callback& callback) {
    if (!callback) return;
    // Copied: the callback may replace itself.
    Callback call = callback;
    Guarded(call);
}

void Tween::GotoElapsed(double elapsed) {
    if (elapsed < m_Delay) {
        // A sequence playing backwards reaches the delay again.
        if (m_Started) Rewind();
        return;
    }
    if (!m_Started) {
        m_Started = true;
        Startup();
    }
    const double d = LoopDuration();
    const int loops = PlayLoops();
    const double pos = elapsed - m_Delay;
    bool complete = false;
    std::int64_t loop = 0;
    double local = 0;
    // A loop without a usable length ends at once. Its number still matters to a yoyo tween: with
    // 2 loops, loop 1 runs backwards and stops on the start value.
    if (!(d > 0) || !std::isfinite(d)) {
        complete = true;
        loop = loops > 0 ? loops - 1 : 0;
    } else if (loops > 0 && pos >= d * loops) {
        complete = true;
        loop = loops - 1;
        local = d;
    } else if (m_CachedLoop >= 0 && pos > m_CachedLoopBegin && pos - m_CachedLoopBegin <= d) {
        loop = m_CachedLoop;
        local = pos - m_CachedLoopBegin;
    } else {
        const double whole = std::floor(pos / d);
        loop = whole < 9.0e18 ? static_cast<std::int64_t>(whole) : 0;
        local = pos - static_cast<double>(loop) * d;
        // A loop's last instant shows its end, not the next loop's start.
        if (local <= 0 && loop > 0) {
            --loop;
            local = d;
        }
        if (local > d) local = d;
        m_CachedLoop = loop;
        m_CachedLoopBegin = static_cast<double>(loop) * d;
        m_CachedDuration = d;
    }
    Render(loop, local);
    // The setter may have killed this tween or the sequence at its root; no callback may follow
    // then.
    if (Root()->m_Killed) return;
    if (m_Extras) Invoke(m_Extras->onUpdate);
    if (Root()->m_Killed || !complete || m_Complete) return;
    // Set before the callback, so a Kill(true) inside OnComplete finds the tween complete and does
    // not call it again.
    m_Complete = true;
    if (m_Extras) Invoke(m_Extras->onComplete);
}

void Tween::ResetPlayState() { m_Complete = false; }

void Tween::Step(double dt) {
    if (m_Killed || m_Parent) return;
    if (TargetsDead()) {
        KillSilently();
        return;
    }
    m_Elapsed += dt;
    GotoElapsed(m_Elapsed);
    if (m_Complete && !m_Killed) Kill(false);
}

void Tween::ForceComplete() {
    if (m_Complete || m_Completing) return;
    // Keeps a setter that calls Kill(true) from re-entering here while Render runs.
    m_Completing = true;
    if (!m_Started) {
        m_Started = true;
        Startup();
    }
    const double d = LoopDuration();
    const int loops = PlayLoops();
    std::int64_t loop = 0;
    if (loops > 0) {
        loop = loops - 1;
    } else if (d > 0 && std::isfinite(d)) {
        // With 2-second loops, position 4 gives ceil(2) - 1 = loop 1 and position 5 gives loop 2,
        // so the jump ends at 4 and 6.
        const double pos = m_Elapsed - m_Delay;
        // The loop the playhead is in; its last instant still belongs to it.
        const double whole = pos > 0 ? std::ceil(pos / d) - 1 : 0;
        loop = whole < 9.0e18 ? static_cast<std::int64_t>(whole) : 0;
    }
    m_Elapsed = m_Delay + (d > 0 && std::isfinite(d) ? d * static_cast<double>(loop + 1) : 0.0);
    Render(loop, d > 0 && std::isfinite(d) ? d : 0.0);
    m_Completing = false;
    if (m_Killed) return;
    if (m_Extras) Invoke(m_Extras->onUpdate);
    if (m_Killed || m_Complete) return;
    m_Complete = true;
    if (m_Extras) Invoke(m_Extras->onComplete);
}

void Tween::Kill(bool complete) {
    if (m_Killed) return;
    if (m_Parent) {
        Debug::LogWarning("a tween inside a sequence is killed with its sequence");
        return;
    }
    // Checked before ForceComplete, which would otherwise call the setter for a dead target.
    if (TargetsDead()) {
        KillSilently();
        return;
    }
    if (complete) ForceComplete();
    if (m_Killed) return;
    // Set first, so a Kill from inside OnKill returns at once and OnKill is not run twice.
    m_Killed = true;
    if (m_Extras) Invoke(m_Extras->onKill);
}

void Tween::KillSilently() {
    // The flag goes on the outermost sequence, so one dead target inside it ends the whole
    // sequence.
    Tween* root = Root();
    root->m_Killed = true;
}

}  // namespace engine::anim
