#pragma once
// Runs the tweens: every running tween advances once per frame, after Update, by scaled
// time (or unscaled, per tween). The frame's list is fixed when the pass begins: tweens
// added by a callback start moving next frame, killed ones stop at once.
#include <cstddef>
#include <memory>
#include <vector>

namespace engine::anim {

class Tween;

class TweenManager {
public:
    // The running player's manager (it joins the frame on first use and ends with the player).
    static TweenManager& Current();

    void Add(std::shared_ptr<Tween> tween);
    void Update(float deltaTime, float unscaledDeltaTime);
    // Tweens advanced by the manager that are still alive.
    std::size_t ActiveCount() const;
    // Forgets every tween without a callback.
    void Clear();

private:
    std::vector<std::shared_ptr<Tween>> m_Tweens;
    bool m_Updating = false;
};

}  // namespace engine::anim
