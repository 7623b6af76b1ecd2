#pragma once
// A vertically scrolling grid of equal Lua-bound cells with one detail panel (the special
// item) that opens below the row of a chosen cell and pushes the rows below it down. Only
// cells near the viewport exist as shown items; the others wait hidden in a pool.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Delegate.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIBehaviour.h"
#include "luabind/events/LuaEvent.h"
#include "ui/mixloop/MixLoopItem.h"

namespace engine::content {
class TemplateResolver;
}

namespace CV {

class MixLoopDataContent final : public engine::ui::UIBehaviour {
public:
    using LuaTable = engine::lua::Table;
    using DataArray = std::vector<LuaTable>;
    using ItemEvent = Lua::LuaEvent<LuaTable>;

    static constexpr const char* kTypeName = "CV.MixLoopDataContent";
    const char* GetTypeName() const override { return kTypeName; }

    const std::shared_ptr<const DataArray>& data() const { return m_Data; }
    // Closes the special item, hides every cell and lays out the new data (none: empty).
    void set_data(std::shared_ptr<const DataArray> data);
    void OnSpecialItemStageChanged(int followItemIndex);
    void SetDirty() { InitLayout(); }
    const std::shared_ptr<ItemEvent>& OnItemGenerated() const { return m_OnItemGenerated; }
    void set_OnItemGenerated(std::shared_ptr<ItemEvent> value) { m_OnItemGenerated = std::move(value); }

    engine::ui::RectTransform* SpecialItemRt();
    float SpecialItemHeight();
    bool isShowingSpecialItem() const;
    engine::ui::GridLayoutGroup* LayoutGroup();
    engine::ui::RectTransform* rect() const { return rectTransform(); }
    int followIndex() const { return m_FollowIndex; }
    // (top, bottom) of the non-strict visible scope, relative to the content's centre.
    std::pair<float, float> GetVisibleScope();

    void set_scrollRect(engine::ui::ScrollRect* value);
    void set_viewport(engine::ui::RectTransform* value) { m_Viewport = engine::ObjRef<engine::ui::RectTransform>(value); }
    void set_itemTemplate(MixLoopItem* value) { m_UIWrapItem = engine::ObjRef<MixLoopItem>(value); }
    void set_specialItem(engine::GameObject* value) { m_SpecialItem = engine::ObjRef<engine::GameObject>(value); }
    void set_arrowRt(engine::ui::RectTransform* value) { m_ArrowRt = engine::ObjRef<engine::ui::RectTransform>(value); }

    // The cell arithmetic, top-relative (rows at negative y).
    engine::Vector2 GetItemDataPosByCurrAnchor(int index);
    engine::Vector2 GetItemDataPos(int index);
    std::pair<float, float> GetItemPosBoundary(int index);
    std::pair<float, float> GetVisibleScopeRelatoTop(bool isStrict);
    bool CheckIsItemDataVisible(int index);
    int GetFirstVisibleIndex();

    void InitLayout();
    MixLoopItem* GetVisibleItem(int index) const;
    int visibleCount() const { return static_cast<int>(m_VisibleItems.size()); }
    int pooledCount() const { return static_cast<int>(m_ItemPools.size()); }

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Metrics {
        float cw = 0, ch = 0, sx = 0, sy = 0, pl = 0, pt = 0, pb = 0;
        int n = 1;
    };
    Metrics GetMetrics();
    int Length() const { return m_Data ? static_cast<int>(m_Data->size()) : 0; }
    float ContentAnchorY() const;
    float ViewportHeight() const;
    // Distance from the content's top to a row's top and bottom, the open panel counted.
    float RowTop(const Metrics& m, int row);
    void ShowItem(int index);
    void HideItem(int index);
    MixLoopItem* GetItem();
    MixLoopItem* GenerateItem();
    void RecycleAllVisibleItems();
    void UpdateContentSize();
    void SetSpecialItemPos(int followItemIndex);
    void OnScroll(engine::Vector2) { InitLayout(); }
    void Subscribe(bool on);

    engine::ObjRef<engine::ui::ScrollRect> m_ScrollRect;
    engine::ObjRef<engine::ui::RectTransform> m_Viewport;
    engine::ObjRef<engine::ui::GridLayoutGroup> m_LayoutGroup;
    engine::ObjRef<MixLoopItem> m_UIWrapItem;
    std::shared_ptr<const DataArray> m_Data;
    engine::ObjRef<engine::ui::RectTransform> m_SpecialItemRt;
    engine::ObjRef<engine::ui::RectTransform> m_ArrowRt;
    engine::ObjRef<engine::GameObject> m_SpecialItem;
    int m_FollowIndex = -1;
    std::vector<engine::ObjRef<MixLoopItem>> m_ItemPools;
    std::map<int, engine::ObjRef<MixLoopItem>> m_VisibleItems;
    bool m_IsNeedRefreshPos = false;
    bool m_InLayout = false;
    bool m_Awake = false;
    std::shared_ptr<ItemEvent> m_OnItemGenerated = std::make_shared<ItemEvent>();
    engine::ObjRef<engine::ui::ScrollRect> m_Subscribed;
};

}  // namespace CV
