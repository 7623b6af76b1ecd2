#pragma once
// Drag routing between nested scroll views: the first pixels of a drag decide which view it
// belongs to, and the platform's drag events are handed to that one. Drag events that arrive
// outside a begin..end pair (the input module reports movement below the drag threshold) are
// dropped, so a decision is always made from the current drag.
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/math/Math.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::content {
class TemplateResolver;
}

namespace CV {

using DragEvent = engine::ui::PointerEventData;

// Hands the drag to the parent view once it has gone `threshold` along the parent's axis.
class ChildScrollRect : public engine::ui::UIBehaviour,
                        public engine::ui::IBeginDragHandler,
                        public engine::ui::IDragHandler,
                        public engine::ui::IEndDragHandler {
public:
    static constexpr const char* kTypeName = "CV.ChildScrollRect";
    const char* GetTypeName() const override { return kTypeName; }

    void OnBeginDrag(DragEvent& eventData) override;
    void OnDrag(DragEvent& eventData) override;
    void OnEndDrag(DragEvent& eventData) override;
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

    engine::ObjRef<engine::ui::ScrollRect> parentScrollRect;
    float threshold = 20;
    engine::Vector2 beginPos;
    bool isDragged = false;

private:
    bool m_InDrag = false;
};

// A scroll view whose first `threshold` pixels decide between itself and its parent.
class ChildScrollRect2 : public engine::ui::ScrollRect {
public:
    static constexpr const char* kTypeName = "CV.ChildScrollRect2";
    const char* GetTypeName() const override { return kTypeName; }

    void OnBeginDrag(DragEvent& eventData) override;
    void OnDrag(DragEvent& eventData) override;
    void OnEndDrag(DragEvent& eventData) override;
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

    engine::ObjRef<engine::ui::ScrollRect> parentScrollRect;
    float threshold = 20;
    engine::Vector2 m_beginPos;
    bool m_isCheckDisptach = false;
    bool m_isDispatchParent = false;

private:
    bool m_InDrag = false;
};

// On a vertical list: horizontal swipes drive a horizontal pager and snap it to whole pages.
class ScrollDrag : public engine::ui::UIBehaviour,
                   public engine::ui::IBeginDragHandler,
                   public engine::ui::IDragHandler,
                   public engine::ui::IEndDragHandler {
public:
    static constexpr const char* kTypeName = "CV.ScrollDrag";
    const char* GetTypeName() const override { return kTypeName; }

    void OnBeginDrag(DragEvent& eventData) override;
    void OnDrag(DragEvent& eventData) override;
    void OnEndDrag(DragEvent& eventData) override;
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

    // The page the pager snaps to from content x `oldPosX` with page width w: a swipe to the
    // left goes to floor(-x / w) + 1, one to the right to ceil(-x / w) - 1, within the pages.
    static int SnapPage(float oldPosX, float pageWidth, float contentWidth, bool toLeft);

    engine::ObjRef<engine::ui::ScrollRect> vertical_Scrollrect;
    engine::ObjRef<engine::ui::ScrollRect> horizontal_Scrollrect;
    float TimeOffset = 0;
    engine::Vector2 m_DragPos;
    bool isGragedTarget = false;
    bool isHorizontalDrag = false;
    bool isDragToLeft = false;
    bool isNeedCheckDrag = false;
    bool isRunUpdate = false;
    float m_Smoothing = 0.15f;
    float m_OldPosX = 0;
    float m_EndDragTime = 0;

protected:
    void Update() override;

private:
    float PageWidth() const;
    float SnapTargetX() const;
    bool m_InDrag = false;
};

// Owns only drags within m_Angle of its axis; the others go to the second target.
class ScrollRectWithAngle : public engine::ui::ScrollRect {
public:
    static constexpr const char* kTypeName = "CV.ScrollRectWithAngle";
    const char* GetTypeName() const override { return kTypeName; }

    engine::GameObject* SecondTarget() const { return m_SecondTarget.Get(); }
    void set_SecondTarget(engine::GameObject* go) { m_SecondTarget = engine::ObjRef<engine::GameObject>(go); }

    void OnBeginDrag(DragEvent& eventData) override;
    void OnDrag(DragEvent& eventData) override;
    void OnEndDrag(DragEvent& eventData) override;
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

    // Whether a drag along delta belongs to this view.
    bool AcceptsAngle(const engine::Vector2& delta) const;

    float m_Angle = 45;
    engine::ObjRef<engine::GameObject> m_SecondTarget;
    float m_Threshold = 20;
    engine::Vector2 m_BeginDragPos;
    // A copy: the input module reuses its own record for the next events.
    std::shared_ptr<DragEvent> m_BeginDragEventData;
    bool m_IsValid = false;

private:
    bool m_InDrag = false;
};

// Switches the scroll view's axes on only where the content is larger than the viewport.
class FitDisableDrag : public engine::ui::UIBehaviour {
public:
    static constexpr const char* kTypeName = "CV.FitDisableDrag";
    const char* GetTypeName() const override { return kTypeName; }

    engine::ui::ScrollRect* scrollRect();
    void SetDirty();
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

    engine::ObjRef<engine::ui::ScrollRect> m_scrollRect;
    engine::Vector2 m_viewportSize;
    engine::Vector2 m_contentSize;
    engine::Vector2 m_tvs;
    engine::Vector2 m_tcs;

protected:
    void Update() override;
};

}  // namespace CV
