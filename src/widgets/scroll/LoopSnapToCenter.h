#pragma once
// An endless carousel: the marked children of a content rectangle sit in a fixed row (or
// column) of slots; a swipe or a call moves every item one slot along, the item leaving one
// end wraps to the other, and the data index now in the centre slot is reported.
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/PersistentEvent.h"
#include "engine/core/math/Math.h"
#include "engine/ui/AnimationCurve.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::content {
class TemplateResolver;
}

namespace UIExtension {

class SelectItemEvent : public engine::PersistentEvent<int> {};

// Marks the children that take part in the carousel.
class LoopSnapToCenterItem : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "UIExtension.LoopSnapToCenterItem";
    const char* GetTypeName() const override { return kTypeName; }
};

struct GridData {
    int Id = 0;
    engine::Vector2 Position;
    int DataIdx = 0;
};

class LoopSnapToCenter : public engine::ui::UIBehaviour,
                         public engine::ui::IBeginDragHandler,
                         public engine::ui::IDragHandler,
                         public engine::ui::IEndDragHandler {
public:
    static constexpr const char* kTypeName = "UIExtension.LoopSnapToCenter";
    const char* GetTypeName() const override { return kTypeName; }

    engine::ui::RectTransform* Content() const { return m_Content.Get(); }
    bool Horizontal() const { return m_Horizontal; }
    const engine::ui::RectOffset& Padding() const { return m_Padding; }
    engine::Vector2 CellSize() const { return m_CellSize; }
    float Spacing() const { return m_Spacing; }
    const engine::AnimationCurve& Curve() const { return m_Curve; }
    int CurIdx() const { return m_CurIdx; }
    SelectItemEvent& OnSelectItem() { return m_OnSelectItem; }
    const std::vector<GridData>& GridDatas() const { return m_GridDatas; }
    bool moving() const { return m_StartTime >= 0; }

    void InitItems(int index);
    void MoveToItem(int dataIndex);
    void MoveToNextGrid(bool forward);
    bool CheckDragValid(float distance, float angle) const;

    void OnBeginDrag(engine::ui::PointerEventData& eventData) override { m_BeginDragPos = eventData.position; }
    void OnDrag(engine::ui::PointerEventData&) override {}
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;
    // For event relays: the general event data; anything but a pointer event is ignored.
    void OnBeginDragFunc(engine::ui::BaseEventData& eventData);
    void OnEndDragFunc(engine::ui::BaseEventData& eventData);

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

    engine::ObjRef<engine::ui::RectTransform> m_Content;
    bool m_Horizontal = true;
    engine::ui::RectOffset m_Padding;
    engine::Vector2 m_CellSize{100, 100};
    float m_Spacing = 0;
    engine::AnimationCurve m_Curve{{{0.0f, 0.0f}, {0.3f, 1.0f}}};
    int m_CurIdx = 0;
    float m_Threshold = 50;
    float m_Angle = 40;
    SelectItemEvent m_OnSelectItem;
    std::vector<engine::ObjRef<engine::ui::RectTransform>> m_Items;
    std::vector<GridData> m_GridDatas;
    float m_Duration = 0.3f;
    engine::Vector2 m_BeginDragPos;
    // Below 0 while no move runs (a move may start at time 0).
    float m_StartTime = -1;
    bool m_MoveForward = false;
    int m_MidGridId = 0;

protected:
    void OnEnable() override { InitItems(-1); }
    void Update() override;

private:
    int Wrap(int k) const;
    engine::Vector2 Step() const;
    engine::ui::RectTransform* ItemOf(int dataIndex) const;
};

}  // namespace UIExtension
