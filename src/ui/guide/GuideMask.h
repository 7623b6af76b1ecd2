#pragma once
// The spotlight of the tutorial overlay: it follows the guide arrow and shrinks onto it
// when asked.
#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Routine.h"
#include "engine/core/math/Math.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::content {
class TemplateResolver;
class CloneMap;
}  // namespace engine::content
namespace engine::ui {
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui

namespace CV {

class GuideMask : public engine::ui::UIBehaviour {
public:
    ENGINE_TYPE_NAME("CV.GuideMask")

    void SetCenter(const engine::Vector2& position);
    void SetPos(const engine::Vector3& position);
    void SetFollow(bool follow) { isNeedFollow = follow; }
    void SetRect(float width, float height);
    // Restarts the shrink; its first step runs at once. Nothing starts while inactive.
    void Tween();
    void FollowArrow();
    bool tweening() const { return m_Tween.IsRunning(); }

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    void CopyFrom(const GuideMask& source, const engine::content::CloneMap& map);

    engine::ObjRef<engine::ui::RectTransform> m_arrow;
    engine::ObjRef<engine::ui::CanvasGroup> m_arrowCanvas;
    engine::ObjRef<engine::ui::CanvasGroup> m_maskCanvas;
    float m_maxRadius = 1.5f;
    float m_minRadius = 0.5f;
    float m_tweenTime = 0.5f;
    float m_coverAlpha = 0.8f;
    bool isNeedFollow = true;

protected:
    void Update() override;

private:
    engine::Routine Shrink();

    float m_elapsedTime = 0;
    engine::RoutineHandle m_Tween;
    engine::Vector3 m_lastFollowPos;
};

}  // namespace CV
