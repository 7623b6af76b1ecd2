#pragma once
// A tween made of tweens and callbacks placed on one time line; it plays them together,
// with its own delay, loops and callbacks. Restart loops replay the same values: the start
// values of the tweens inside are read once, when each first starts.
#include <memory>
#include <vector>

#include "engine/anim/Tween.h"

namespace engine::anim {

class Sequence final : public Tween {
public:
    static std::shared_ptr<Sequence> Create();

    // The tween starts where the sequence ends so far. A tween may join only one sequence,
    // before either of them has started; endless loops inside a sequence play once.
    std::shared_ptr<Sequence> Append(const std::shared_ptr<Tween>& tween);
    // The tween starts with the tween appended or inserted last.
    std::shared_ptr<Sequence> Join(const std::shared_ptr<Tween>& tween);
    std::shared_ptr<Sequence> Insert(float atSeconds, const std::shared_ptr<Tween>& tween);
    std::shared_ptr<Sequence> AppendInterval(float seconds);
    std::shared_ptr<Sequence> AppendCallback(Callback callback);

    Sequence() = default;

protected:
    double LoopDuration() const override { return m_Duration; }
    void Startup() override;
    void Render(std::int64_t loop, double local) override;
    void Rewind() override;
    bool TargetsDead() const override;

private:
    struct Item {
        std::shared_ptr<Tween> tween;  // or a callback
        Callback callback;
        double start = 0;
        double span = 0;
        double rendered = -1;  // local time last rendered; -1 not since the last rewind
    };

    bool CanAdd(const std::shared_ptr<Tween>& tween);
    void Place(double start, const std::shared_ptr<Tween>& tween);
    double LoopStart(std::int64_t loop) const;
    double SeqTime(std::int64_t loop, double local) const;
    // Moves the playhead inside one loop, forward or back; false when the sequence died.
    bool MoveTo(double to);
    bool Dead();

    std::vector<Item> m_Items;
    double m_Duration = 0;
    double m_LastStart = 0;
    std::int64_t m_Loop = -1;  // the loop the playhead is in; -1 before the first
    double m_Pos = -1;         // the playhead inside its loop; -1 before the start
};

}  // namespace engine::anim
