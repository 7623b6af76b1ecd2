/*
 * The snapping component is driven from three sides, by drag callbacks, by calls from scripts and
 * by Update, which all meet in m_state. A drag start or a click cancels what is running, a release
 * arms the snap, and Update carries it to its end. The second component has no update of its own:
 * it fills its references in Start and keeps the tween it last began.
 */
#pragma once
// Centre snapping for a horizontal scroll view over a recycled list of Lua-filled items, and a
// helper that glides a scroll view so that an item comes into view.
#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math/Math.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIBehaviour.h"
#include "luabind/events/LuaEvent.h"

namespace engine::content {
class TemplateResolver;
}
namespace engine::anim {
class Tween;
}

namespace ScrollViewExtra {

class ScrollViewExtra : public engine::ui::UIBehaviour,
                        public engine::ui::IBeginDragHandler,
                        public engine::ui::IDragHandler,
                        public engine::ui::IEndDragHandler {
public:
    static constexpr const char* kTypeName = "ScrollViewExtra.ScrollViewExtra";
    const char* GetTypeName() const override { return kTypeName; }

    // None leaves the content to the scroll view, Inertia waits after a release for the fling to
    // slow down, and Reverse glides to m_targetPos.
    enum class State { None = 0, Inertia = 1, Reverse = 2 };
    // Once the horizontal speed is below this, in units per second, the fling is cut short and the
    // snap takes over.
    static constexpr float snapReverseSpeed = 500;
    using MoveEndEvent = CV::Lua::LuaEvent<std::int32_t>;
    using MoveToCenterEvent = CV::Lua::LuaEvent<>;

    const std::shared_ptr<MoveEndEvent>& MoveEnd() const { return m_moveEnd; }
    void set_MoveEnd(std::shared_ptr<MoveEndEvent> e) { m_moveEnd = std::move(e); }
    const std::shared_ptr<MoveToCenterEvent>& onMoveToCenter() const { return m_moveToCenter; }
    void set_onMoveToCenter(std::shared_ptr<MoveToCenterEvent> e) { m_moveToCenter = std::move(e); }
    State state() const { return m_state; }
    int targetIndex() const { return m_targetIndex; }
    engine::Vector2 targetPos() const { return m_targetPos; }
    // False until init has found the scroll view, the list layout and at least one item; snapping
    // and scaling do nothing before that.
    bool prepared() const { return isInit; }

    // index is 1-based.
    void onClickItem(int index, bool isNeedMove);
    // Only arms the snap; the target is picked in a later Update, once the content is slow enough.
    void startSnap();
    // For use when the list is filled anew: cancels the snap, restores the item scales and forgets
    // the items.
    void ResetData();

    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    // Empty because the scroll view itself moves the content. Scripts can still call it like the
    // other two handlers.
    void OnDrag(engine::ui::PointerEventData&) override {}
    void OnEndDrag(engine::ui::PointerEventData&) override { startSnap(); }

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

    bool isScale = false;
    bool isSnap = false;
    // Distance from the viewport's centre, in content units, within which items are enlarged.
    int scaleArea = 250;
    // Added on top of 1, so 0.2 makes a centred item 1.2 times its size.
    float maxScale = 0.2f;
    // Multiplied by the frame time to give the share of the remaining way covered in a frame;
    // higher values glide faster.
    float smoothSpeed = 20;

protected:
    void Awake() override;
    void Update() override;

private:
    void init();
    void breakSnap();
    void ChooseTarget();
    void GlideStep();
    void ScalePass();

    std::shared_ptr<MoveEndEvent> m_moveEnd = std::make_shared<MoveEndEvent>();
    std::shared_ptr<MoveToCenterEvent> m_moveToCenter = std::make_shared<MoveToCenterEvent>();
    float m_viewPortWidth = 0;
    engine::ObjRef<engine::ui::ScrollRect> m_scrollRect;
    engine::ObjRef<engine::ui::RectTransform> m_contentRect;
    int m_paddingLeft = 0;
    float m_space = 0;
    float m_itemWidth = 0;
    // The content's children in child order. An entry can be empty, so each use tests it.
    std::vector<engine::ObjRef<engine::ui::RectTransform>> items;
    bool isInit = false;
    State m_state = State::None;
    engine::Vector2 m_targetPos;
    // Largest shift to the left; target positions are held between its negative and 0.
    float m_maxTargetPosX = 0;
    // 1-based row that m_moveEnd reports when the glide arrives.
    int m_targetIndex = 0;
    int curSelectIndex = 0;
    // Working values of the two scans.
    float m_nearestDistance = 0;
    int m_nearestItem = -1;
    float m_centerX = 0;
    // Keeps the error about a missing list to one message, though init is tried again at each drag
    // or click.
    bool m_ReportedUnprepared = false;
};

}  // namespace ScrollViewExtra

// Glides a scroll view so that a given item comes into view.
class ScrollViewNevigation : public engine::ui::UIBehaviour {
public:
    static constexpr const char* kTypeName = "ScrollViewNevigation";
    const char* GetTypeName() const override { return kTypeName; }

    void Init();
    void Nevigate(engine::ui::RectTransform* item);
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

    engine::ObjRef<engine::ui::ScrollRect> scrollRect;
    engine::ObjRef<engine::ui::RectTransform> viewport;
    engine::ObjRef<engine::ui::RectTransform> content;
    float tweenDuration = 0.8f;

protected:
    void Start() override { Init(); }

private:
    // Kept so that the next call can stop a glide that is still running.
    std::shared_ptr<engine::anim::Tween> m_Tween;
};
