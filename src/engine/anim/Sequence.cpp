/*
 * Plays tweens and callbacks placed on one time line, loop after loop. The building methods put
 * items into m_Items until the sequence starts or joins another, and Startup sorts them by start
 * time. Render turns a loop number and a local time into moves of the playhead m_Pos, and MoveTo
 * renders the items it passes in either direction. Callbacks and inner tweens can kill the
 * sequence midway, so the loops ask Dead before going on.
 */
#include "engine/anim/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/TweenManager.h"
#include "engine/core/Debug.h"

namespace engine::anim {

namespace {
double Seconds(float value) { return std::isfinite(value) && value > 0 ? value : 0.0; }
}  // namespace

std::shared_ptr<Sequence> Sequence::Create() {
    auto sequence = std::make_shared<Sequence>();
    TweenManager::Current().Add(sequence);
    return sequence;
}

bool Sequence::CanAdd(const std::shared_ptr<Tween>& tween) {
    // Its length is fixed once it has started or joined another sequence.
    if (started() || m_Parent) {
        Debug::LogError("a sequence cannot change once it has started or joined a sequence");
        return false;
    }
    if (!tween) {
        Debug::LogError("a sequence cannot take a null tween");
        return false;
    }
    // Longer rings cannot form either: once A holds B, B has a parent and is refused above when
    // asked to take A.
    for (Tween* t = this; t; t = t->m_Parent)
        if (t == tween.get()) {
            Debug::LogError("a sequence cannot hold itself");
            return false;
        }
    if (tween->m_Parent || tween->m_Started || tween->m_Killed) {
        Debug::LogError("a tween that has started, was killed or is in a sequence cannot join a sequence");
        return false;
    }
    return true;
}

// Endless loops become one before Span is read, so the span counts a single play. The sequence
// grows only when the item sticks out: with a length of 3, a span of 5 placed at 1 makes it 6,
// while a span of 1 leaves it at 3.
void Sequence::Place(double start, const std::shared_ptr<Tween>& tween) {
    tween->m_Parent = this;
    if (tween->m_Loops == -1) tween->m_Loops = 1;
    Item item;
    item.tween = tween;
    item.start = start;
    item.span = tween->Span();
    m_Items.push_back(std::move(item));
    m_LastStart = start;
    m_Duration = std::max(m_Duration, start + m_Items.back().span);
}

std::shared_ptr<Sequence> Sequence::Append(const std::shared_ptr<Tween>& tween) {
    if (CanAdd(tween)) Place(m_Duration, tween);
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

std::shared_ptr<Sequence> Sequence::Join(const std::shared_ptr<Tween>& tween) {
    if (CanAdd(tween)) Place(m_LastStart, tween);
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

std::shared_ptr<Sequence> Sequence::Insert(float atSeconds, const std::shared_ptr<Tween>& tween) {
    if (CanAdd(tween)) Place(Seconds(atSeconds), tween);
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

// An interval adds no item and leaves m_LastStart alone, so a Join after it still starts with the
// tween placed last.
std::shared_ptr<Sequence> Sequence::AppendInterval(float seconds) {
    if (started() || m_Parent)
        Debug::LogError("a sequence cannot change once it has started or joined a sequence");
    else
        m_Duration += Seconds(seconds);
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

std::shared_ptr<Sequence> Sequence::AppendCallback(Callback callback) {
    if (started() || m_Parent) {
        Debug::LogError("a sequence cannot change once it has started or joined a sequence");
    } else if (callback) {
        Item item;
        item.callback = std::move(callback);
        item.start = m_Duration;
        m_Items.push_back(std::move(item));
    }
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

void Sequence::Startup() {
    // Later items win where two write the same value, so play them in time order.
    std::stable_sort(m_Items.begin(), m_Items.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
}

bool Sequence::TargetsDead() const {
    if (Tween::TargetsDead()) return true;
    return std::any_of(m_Items.begin(), m_Items.end(), [](const Item& i) { return i.tween && i.tween->TargetsDead(); });
}

bool Sequence::Dead() { return Root()->killed(); }

double Sequence::LoopStart(std::int64_t loop) const {
    return loopType() == LoopType::Yoyo && (loop & 1) ? m_Duration : 0.0;
}

// Odd yoyo loops run backward: with a length of 4, local time 1 in loop 1 is position 3.
double Sequence::SeqTime(std::int64_t loop, double local) const {
    return loopType() == LoopType::Yoyo && (loop & 1) ? m_Duration - local : local;
}

// Forward moves leave out a callback at the old position and take in one at the new; backward
// moves do the same. Going from 1 to 3 and back to 1 thus fires a callback at 3 once. m_Pos is
// stored only after the whole move succeeds.
bool Sequence::MoveTo(double to) {
    const double from = m_Pos;
    auto renderAt = [this, to](Item& item) {
        // Time is clamped to the span, so a tween already at its end is skipped as unchanged:
        // start 2 and span 3 give 3 at both 5 and 7.
        const double lt = std::min(to - item.start, item.span);
        if (lt == item.rendered) return true;
        if (item.tween->TargetsDead()) {
            KillSilently();
            return false;
        }
        item.rendered = lt;
        item.tween->GotoElapsed(lt);
        return !Dead();
    };
    if (to >= from) {
        for (std::size_t i = 0; i < m_Items.size(); ++i) {
            Item& item = m_Items[i];
            if (item.callback) {
                if (from < item.start && item.start <= to) {
                    Invoke(item.callback);
                    if (Dead()) return false;
                }
                continue;
            }
            if (to < item.start) continue;
            if (!renderAt(item)) return false;
        }
    } else {
        for (std::size_t i = m_Items.size(); i-- > 0;) {
            Item& item = m_Items[i];
            if (item.callback) {
                if (to <= item.start && item.start < from) {
                    Invoke(item.callback);
                    if (Dead()) return false;
                }
                continue;
            }
            if (to < item.start) {
                if (item.rendered >= 0) {
                    if (item.tween->TargetsDead()) {
                        KillSilently();
                        return false;
                    }
                    // The playhead has gone back past this tween's start, so it is rewound and
                    // marked as not rendered, ready to play again.
                    item.tween->Rewind();
                    item.tween->ResetPlayState();
                    item.rendered = -1;
                }
                continue;
            }
            if (!renderAt(item)) return false;
        }
    }
    m_Pos = to;
    return true;
}

void Sequence::Rewind() {
    if (TargetsDead()) {
        KillSilently();
        return;
    }
    // Latest first, so the earliest tween's start value is the one left standing.
    for (std::size_t i = m_Items.size(); i-- > 0;) {
        Item& item = m_Items[i];
        if (item.tween && item.rendered >= 0) {
            item.tween->Rewind();
            item.tween->ResetPlayState();
        }
        item.rendered = -1;
    }
    // Going back to -1 rather than 0 lets callbacks at 0 fire again in the next loop.
    m_Pos = -1;
    m_Loop = -1;
}

// With a length of 4, going from loop 0 to local 0.5 of loop 1 first moves to 4. Restart then
// rewinds and moves to 0.5; Yoyo is already at its start of 4 and moves to 3.5. A Yoyo jump from
// loop 0 to 2 moves to 4, back to 0, then on to the new time.
void Sequence::Render(std::int64_t loop, double local) {
    if (loop != m_Loop) {
        if (m_Loop >= 0) {
            // Finish the loop the playhead is in (intermediate loops of one long step are skipped).
            if (!MoveTo(SeqTime(m_Loop, m_Duration))) return;
            if (loopType() == LoopType::Restart) {
                Rewind();
                if (Dead()) return;
            } else if (m_Pos != LoopStart(loop) && !MoveTo(LoopStart(loop))) {
                return;
            }
        }
        m_Loop = loop;
    }
    MoveTo(SeqTime(loop, local));
}

}  // namespace engine::anim
