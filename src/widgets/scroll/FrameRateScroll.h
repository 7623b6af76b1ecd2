#pragma once
// Scroll views that raise the application's frame rate while the player drags or the list
// glides, drop it again when it rests, and measure the release velocity from the last turn
// of the drag direction.
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/math/Math.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::content {
class TemplateResolver;
}

namespace CV {

// A boolean text: "true" or "false" in any letter case, white space around ignored; any
// other text is false.
bool ParseBoolText(std::string_view text);
// The device preference "UnlockFPS" (default "false"), read at each call.
bool IsFrameRateUnlocked();

enum class HorizontalForward { None = 0, Up = 1, Down = 2 };
enum class VerticalForward { None = 0, Left = 1, Right = 2 };

class ScrollRectEx : public engine::ui::ScrollRect {
public:
    static constexpr const char* kTypeName = "CV.ScrollRectEx";
    const char* GetTypeName() const override { return kTypeName; }

    int highFrameRate() const { return m_highFrameRate; }
    void set_highFrameRate(int value) { m_highFrameRate = value; }
    int lowFrameRate() const;

    void SetLastInfo(engine::Vector2 pos);
    void SetHighFrameRate();
    void ResetFrameRate();

    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

    bool isDynamicFrame = true;
    float m_accRate = 1;
    HorizontalForward m_lastHorizontalForward = HorizontalForward::None;
    VerticalForward m_lastVerticalForward = VerticalForward::None;
    float m_lastTime = 0;
    engine::Vector2 m_lastPos;
    bool m_isDragging = false;
    bool m_isResetFrame = true;
    int m_highFrameRate = 60;
    int m_lowFrameRate = 30;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    void CheckDirection(const engine::ui::PointerEventData& eventData);
};

// Placed with an ordinary scroll view on the object that receives the drag.
class ScrollDragEx : public engine::ui::UIBehaviour,
                     public engine::ui::IBeginDragHandler,
                     public engine::ui::IDragHandler,
                     public engine::ui::IEndDragHandler {
public:
    static constexpr const char* kTypeName = "CV.ScrollDragEx";
    const char* GetTypeName() const override { return kTypeName; }
    enum class Forward { None = 0, Up = 1, Down = 2 };

    int highFrameRate() const { return m_highFrameRate; }
    void set_highFrameRate(int value) { m_highFrameRate = value; }
    int lowFrameRate() const;
    engine::ui::ScrollRect* scrollView() const { return m_scrollView.Get(); }

    void SetHighFrameRate();
    void ResetFrameRate();

    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

    engine::ObjRef<engine::ui::ScrollRect> m_scrollView;
    float m_lastTime = 0;
    engine::Vector3 m_lastPos;
    Forward m_lastForward = Forward::None;
    bool m_isDragging = false;
    bool m_isResetFrame = true;
    int m_highFrameRate = 60;
    int m_lowFrameRate = 30;
    float m_accRate = 1;

protected:
    void Start() override { FindScrollView(); }
    void OnEnable() override { FindScrollView(); }
    void LateUpdate() override;
    void OnDisable() override { ResetFrameRate(); }

private:
    void FindScrollView();
    void CheckDirection(const engine::ui::PointerEventData& eventData);
};

}  // namespace CV
