#pragma once
// Base of the recycling list's items. A pooled item stays active: it is hidden through its
// canvas group (invisible, not interactive, not hit) so its layout and graphics survive.
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"
#include "ui/wrap/UIWrapFwd.h"

namespace CV {

template <>
class UIWrapItem<void> : public engine::ui::UIBehaviour {
public:
    engine::ui::RectTransform* rectTransform() const;
    engine::ui::CanvasGroup* canvasGroup() const;

    virtual void Show();
    virtual void Hide();

    // While one lives, items keep their canvas group switches and set them when the last
    // one ends: an item released and taken again in one visibility update changes nothing.
    class DeferGroupChanges {
    public:
        DeferGroupChanges() { ++s_DeferDepth; }
        ~DeferGroupChanges();
        DeferGroupChanges(const DeferGroupChanges&) = delete;
        DeferGroupChanges& operator=(const DeferGroupChanges&) = delete;
    };

    const char* GetTypeName() const override { return "CV.UIWrapItem"; }

protected:
    UIWrapItem() = default;
    ~UIWrapItem() override;

private:
    void SetVisible(bool visible);
    void ApplyVisible();

    mutable engine::ObjRef<engine::ui::RectTransform> m_Rect;
    mutable engine::ObjRef<engine::ui::CanvasGroup> m_CanvasGroup;
    bool m_Visible = true;
    bool m_Pending = false;

    static inline int s_DeferDepth = 0;
    // Plain pointers: an item leaves the list when it is deleted.
    static inline std::vector<UIWrapItem<>*> s_Pending;
};

// An item filled with entries of type T.
template <typename T>
class UIWrapItem : public UIWrapItem<> {
public:
    using DataType = T;

    virtual void SetData(const T& data, int index) = 0;
    virtual float GetMinWidth(const T&) { return 0; }
    virtual float GetMinHeight(const T&) { return 0; }
    virtual float GetPreferredWidth(const T&) { return 0; }
    virtual float GetPreferredHeight(const T&) { return 0; }
    virtual float GetFlexibleWidth(const T&) { return 0; }
    virtual float GetFlexibleHeight(const T&) { return 0; }
    // Called on the template for entries without a shown item, once per frame. An override
    // does not call this base: the base only notes that the item has no per-frame work.
    virtual void OnUpdate(const T&) { m_UpdateIsEmpty = true; }

    void GetSizes(const T& data, int axis, float& min, float& preferred, float& flexible) {
        if (axis == 0) {
            min = GetMinWidth(data);
            preferred = GetPreferredWidth(data);
            flexible = GetFlexibleWidth(data);
        } else {
            min = GetMinHeight(data);
            preferred = GetPreferredHeight(data);
            flexible = GetFlexibleHeight(data);
        }
    }

    bool updateIsEmpty() const { return m_UpdateIsEmpty; }

protected:
    UIWrapItem() = default;

private:
    bool m_UpdateIsEmpty = false;
};

}  // namespace CV
