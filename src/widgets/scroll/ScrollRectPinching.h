#pragma once
// A scroll view whose content also zooms: with two fingers around their midpoint, and with
// the wheel around the pointer. After a pinch the zoom may glide on, and an elastic or clamped
// view brings the content back to cover the viewport.
#include "camera/input/PinchEvents.h"
#include "engine/core/math/Math.h"
#include "engine/ui/ScrollRect.h"

namespace engine::content {
class TemplateResolver;
}

namespace CV {

class ScrollRectPinching : public engine::ui::ScrollRect,
                           public IBeginPinchHandler,
                           public IPinchHandler,
                           public IEndPinchHandler {
public:
    static constexpr const char* kTypeName = "CV.ScrollRectPinching";
    const char* GetTypeName() const override { return kTypeName; }

    engine::Vector3 minScale() const { return m_MinScale; }
    void set_minScale(const engine::Vector3& v) { m_MinScale = v; }
    engine::Vector3 maxScale() const { return m_MaxScale; }
    void set_maxScale(const engine::Vector3& v) { m_MaxScale = v; }
    bool pinching() const { return m_Pinching; }
    float pinchVelocity() const { return m_PinchVelocity; }

    void OnBeginPinch(PinchEventData& eventData) override;
    void OnPinch(PinchEventData& eventData) override;
    void OnEndPinch(PinchEventData&) override { m_Pinching = false; }
    // Wheel zoom in place of wheel scrolling.
    void OnScroll(engine::ui::PointerEventData& eventData) override;

    // The factor that makes the content (x scale + delta) cover the view on the axis that falls
    // short most; 0 when it covers both, for an unrestricted view, and for a content of no size
    // or a scale of 0 or less.
    float CalculateScale(float delta) const;
    void SetContentAnchoredPositionAndScale(engine::Vector2 position, engine::Vector3 scale);

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

    engine::Vector3 m_MinScale{0.1f, 0.1f, 0.1f};
    engine::Vector3 m_MaxScale{2, 2, 2};
    engine::Vector2 m_PinchStartLocalCursor;
    engine::Vector2 m_PinchStartContentOffset;
    engine::Vector2 m_ContentPinchStartPosition;
    float m_PinchLength = 0;
    engine::Vector3 m_PinchStartScale;
    bool m_Pinching = false;
    float m_PinchVelocity = 0;
    float m_PrevScale = 0;

protected:
    void LateUpdate() override;

private:
    bool MidpointInView(const PinchEventData& eventData, engine::Vector2& cursor) const;
    engine::Vector3 ClampScale(engine::Vector3 scale) const;
    void ZoomStep(float dt);
};

}  // namespace CV
