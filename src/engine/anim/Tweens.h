#pragma once
// Making tweens. Each starts at once (after its delay) and is advanced by the tween manager:
//
//   auto fade = anim::Tweens::To([this] { return m_Volume; }, [this](float v) { SetVolume(v); }, 0.0f, 0.5f)
//                   ->SetEase(anim::Ease::Linear)->SetTarget(this)->OnComplete([this] { Stop(); });
//   m_Move = anim::Tweens::MoveTo(transform(), target, 0.3f);
//   auto scroll = anim::Sequence::Create();
//   scroll->Append(anim::Tweens::LocalMoveTo(line, end, 8))->Append(anim::Tweens::LocalMoveTo(line, begin, 0));
#include <memory>
#include <type_traits>

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/Transform.h"

namespace engine::anim {

class Tweens {
public:
    // A value tween from what the getter answers when the tween starts to endValue.
    // T is float, Vector3, Quaternion (moved by Euler angles) or Color.
    template <typename T, typename Getter, typename Setter>
        requires std::is_invocable_r_v<T, Getter> && std::is_invocable_v<Setter, const T&>
    static std::shared_ptr<Tween> To(Getter getter, Setter setter, const T& endValue, float duration) {
        return Make<T>(std::move(getter), std::move(setter), TweenValue<T>::In(endValue), duration);
    }

    // As To, with the end given in the tween's own form (Euler angles for a rotation).
    template <typename T, typename Getter, typename Setter>
    static std::shared_ptr<Tween> Make(Getter getter, Setter setter, const typename TweenValue<T>::Store& end, float duration) {
        auto tween = std::make_shared<ValueTween<T, Getter, Setter>>(std::move(getter), std::move(setter), end, duration);
        TweenManager::Current().Add(tween);
        return tween;
    }

    // Transform tweens, with the transform as their target.
    static std::shared_ptr<Tween> MoveTo(Transform* transform, const Vector3& position, float duration);
    static std::shared_ptr<Tween> LocalMoveTo(Transform* transform, const Vector3& localPosition, float duration);
    // The rotation moves by Euler angles (degrees), each axis the short way round.
    static std::shared_ptr<Tween> RotateTo(Transform* transform, const Vector3& eulerAngles, float duration);

    static std::shared_ptr<Sequence> NewSequence() { return Sequence::Create(); }
    // Running tweens of the current player.
    static std::size_t ActiveCount() { return TweenManager::Current().ActiveCount(); }
};

}  // namespace engine::anim
