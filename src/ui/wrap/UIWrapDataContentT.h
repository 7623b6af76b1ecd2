/*
 * Keeps the data array and two sets of items: the shown ones by index and the hidden ones waiting
 * for reuse. Show takes a hidden item or generates one, stores it under its index and fills it;
 * Release moves it back. Sizes come from the template rather than from shown items: first its
 * layout element, then auto sizing if enabled, otherwise the item's own size methods. Replacing
 * the data only swaps the array and marks the layout dirty; shown items keep their old content
 * until Show is forced for their index.
 */
#pragma once
// UIWrapDataContent<TData, TItem>: the content over an array of TData (integers, strings or
// Lua tables) with items of type TItem, a UIWrapItem<TData>.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/utility/ListPool.h"
#include "ui/common/ScopeExit.h"
#include "ui/wrap/IndexMap.h"

namespace CV {

template <typename TData, typename TItem>
class UIWrapDataContent : public UIWrapDataContent<> {
    static_assert(std::is_base_of_v<UIWrapItem<TData>, TItem>);

public:
    using DataArray = std::vector<TData>;

    // Null when no template is set or when it is not a TItem, so every use tests the result.
    TItem* uiWrapItem() const { return dynamic_cast<TItem*>(m_UIWrapItem.Get()); }
    void set_uiWrapItem(TItem* item) { SetTemplate(item); }
    bool autoSize() const { return m_AutoSize; }
    void set_autoSize(bool value) {
        if (m_AutoSize == value) return;
        m_AutoSize = value;
        SetDirty();
    }
    // Null while the list has no data.
    const std::shared_ptr<const DataArray>& data() const { return m_Data; }
    void set_data(DataArray data) {
        // Has to come before the assignment: afterwards m_Data no longer points at the array a
        // running SetData may be reading.
        Retire();
        m_Data = std::make_shared<const DataArray>(std::move(data));
        SetDirty();
    }
    void clear_data() {
        Retire();
        m_Data.reset();
        SetDirty();
    }
    TItem* uiWrapItemMode();

    int Length() const override { return m_Data ? static_cast<int>(m_Data->size()) : 0; }
    engine::ui::RectTransform* Show(int index, bool force) override;
    void Release(int index) override;
    bool ContainsItem(int index) const override { return m_VisibleItems.count(index) != 0; }
    // The list comes out in ascending order because IndexMap is sorted; Update relies on that.
    void GetVisibleIndexes(std::vector<int>& list) const override {
        list.clear();
        for (const auto& entry : m_VisibleItems) list.push_back(entry.first);
    }
    void BeforeUpdateItems() override;
    float GetSize(int index, int axis) override;
    void GetSizes(int index, int axis, float& min, float& preferred, float& flexible) override;
    engine::ui::RectTransform* GetItemRectTransform(int index) override {
        TItem* item = VisibleItem(index);
        return item ? item->rectTransform() : nullptr;
    }
    // A content that replaces GetWrapSizes replaces GetSizesRange as well.
    void GetSizesRange(int axis, int count, float* min, float* preferred, float* flexible) override;
    virtual void GetWrapSizes(int index, int axis, float& min, float& preferred, float& flexible);
    virtual TItem* GetItemByIndex(int index) { return VisibleItem(index); }

    int pooledCount() const { return static_cast<int>(m_InvisibleItems.size()); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    TItem* VisibleItem(int index) const {
        auto it = m_VisibleItems.find(index);
        return it == m_VisibleItems.end() ? nullptr : it->second.Get();
    }
    void AutoGetSizes(int index, int axis, float& min, float& preferred, float& flexible);
    // An array replaced while an item reads an entry of it lives until the reading ends.
    void Retire() {
        // Outside a fill nothing is kept here, and the old array goes as soon as its last holder
        // lets go.
        if (m_Filling > 0 && m_Data) m_Retired.push_back(m_Data);
    }
    // The item's three sizes of an entry; a final item type is called directly.
    static void ItemSizes(TItem* item, const TData& entry, int axis, float& min, float& preferred, float& flexible) {
        if (axis == 0) {
            min = item->GetMinWidth(entry);
            preferred = item->GetPreferredWidth(entry);
            flexible = item->GetFlexibleWidth(entry);
        } else {
            min = item->GetMinHeight(entry);
            preferred = item->GetPreferredHeight(entry);
            flexible = item->GetFlexibleHeight(entry);
        }
    }

    bool m_AutoSize = false;
    // Never changed in place, only replaced as a whole, so code that holds a copy of the pointer
    // can go on reading its entries.
    std::shared_ptr<const DataArray> m_Data;
    engine::ObjRef<TItem> m_UIWrapItemMode;
    // An entry can outlive its item if the object is destroyed elsewhere, so readers check for
    // null.
    IndexMap<TItem> m_VisibleItems;
    // Used as a stack: the item hidden last is shown again first.
    std::vector<engine::ObjRef<TItem>> m_InvisibleItems;
    // Counts the SetData calls running inside Show; it exceeds 1 when a fill shows another index.
    int m_Filling = 0;
    // Emptied when m_Filling returns to 0.
    std::vector<std::shared_ptr<const DataArray>> m_Retired;
};

template <typename TData, typename TItem>
TItem* UIWrapDataContent<TData, TItem>::uiWrapItemMode() {
    // The sample is made on first request and then reused. It belongs to neither item set, so
    // OnDestroy removes it separately.
    if (TItem* sample = m_UIWrapItemMode.Get()) return sample;
    TItem* item = uiWrapItem();
    if (!item) return nullptr;
    engine::GameObject* copy = MakeHiddenSample(item->gameObject(), transform());
    TItem* sample = copy ? copy->GetComponent<TItem>() : nullptr;
    if (!sample) return nullptr;
    m_UIWrapItemMode = engine::ObjRef<TItem>(sample);
    sample->Hide();
    return sample;
}

// A template that sits on the list's own object is left active, since switching it off would
// switch off the list as well.
template <typename TData, typename TItem>
void UIWrapDataContent<TData, TItem>::Awake() {
    // An item object of the screen never shows itself; only its copies do.
    if (UIWrapItem<>* item = m_UIWrapItem.Get(); item && item->gameObject() != gameObject()) item->gameObject()->SetActive(false);
}

template <typename TData, typename TItem>
engine::ui::RectTransform* UIWrapDataContent<TData, TItem>::Show(int index, bool force) {
    // Only indexes of the data have items; the group may still hold an older, longer layout.
    if (index < 0 || index >= Length()) return nullptr;
    TItem* item = nullptr;
    if (auto it = m_VisibleItems.find(index); it != m_VisibleItems.end()) {
        item = it->second.Get();
        // The item was destroyed elsewhere; its entry is dropped and the index gets another item
        // below.
        if (!item) m_VisibleItems.erase(it);
    }
    // An unforced call leaves a shown item's content alone, so new data reaches it only through a
    // forced one.
    if (item && !force) return item->rectTransform();
    if (!item) {
        if (!m_InvisibleItems.empty()) {
            item = m_InvisibleItems.back().Get();
            m_InvisibleItems.pop_back();
        } else {
            item = dynamic_cast<TItem*>(GenerateItem());
        }
        if (!item) return nullptr;
        // Stored first, so an item whose show hook throws is still the list's.
        m_VisibleItems.set(index, item);
        item->Show();
    }
    // Read after the show hook, which may have replaced the data. If index 5 passed the first
    // check with 10 entries and the hook set 3, the item is returned unfilled.
    const DataArray* data = m_Data.get();
    if (!data || index >= static_cast<int>(data->size())) return item->rectTransform();
    ++m_Filling;
    // Runs however the fill ends. With a nested Show the count goes from 2 to 1 to 0, so retired
    // arrays survive until the outermost fill is over.
    ScopeExit filled([this] {
        if (--m_Filling == 0) m_Retired.clear();
    });
    try {
        item->SetData((*data)[static_cast<std::size_t>(index)], index);
    } catch (const std::exception& e) {
        // The item stays shown with whatever was set before the failure, and its rect is still
        // returned for the layout.
        ReportSetDataFailure(*this, index, e);
    }
    return item->rectTransform();
}

template <typename TData, typename TItem>
void UIWrapDataContent<TData, TItem>::Release(int index) {
    auto it = m_VisibleItems.find(index);
    if (it == m_VisibleItems.end()) return;
    TItem* item = it->second.Get();
    // The item pointer is read first because erasing invalidates the iterator. The item is in the
    // pool before Hide runs, so its hide hook already finds the index released.
    m_VisibleItems.erase(it);
    if (!item) return;
    m_InvisibleItems.emplace_back(item);
    item->Hide();
}

template <typename TData, typename TItem>
void UIWrapDataContent<TData, TItem>::BeforeUpdateItems() {
    // Indexes ascend: only the last can tell that some lie beyond the data.
    if (m_VisibleItems.empty() || (m_VisibleItems.end() - 1)->first < Length()) return;
    std::vector<int>& gone = ListPool<int>::Get();
    ScopeExit release([&] { ListPool<int>::Release(gone); });
    const int length = Length();
    for (const auto& entry : m_VisibleItems)
        if (entry.first >= length) gone.push_back(entry.first);
    // Done in a second loop because Release erases from the map walked above. With 5 entries left
    // and 3 to 7 shown, it releases 5, 6 and 7.
    for (int index : gone) Release(index);
}

template <typename TData, typename TItem>
float UIWrapDataContent<TData, TItem>::GetSize(int, int axis) {
    // The index plays no part: each entry reports the template's own size delta on the axis.
    UIWrapItem<>* item = m_UIWrapItem.Get();
    if (!item || !item->rectTransform()) return 0;
    return item->rectTransform()->sizeDelta()[axis == 0 ? 0 : 1];
}

template <typename TData, typename TItem>
void UIWrapDataContent<TData, TItem>::GetSizes(int index, int axis, float& min, float& preferred, float& flexible) {
    UIWrapItem<>* item = m_UIWrapItem.Get();
    // A layout element on the template overrides auto sizing and the item's size methods, and
    // gives all indexes the same sizes.
    if (item && DetectLayoutElement(item->gameObject(), axis, min, preferred, flexible)) return;
    if (m_AutoSize) {
        AutoGetSizes(index, axis, min, preferred, flexible);
        return;
    }
    GetWrapSizes(index, axis, min, preferred, flexible);
}

template <typename TData, typename TItem>
void UIWrapDataContent<TData, TItem>::AutoGetSizes(int index, int axis, float& min, float& preferred, float& flexible) {
    min = preferred = flexible = 0;
    TItem* item = uiWrapItem();
    // Holds the array while its entry is in use, since SetData may replace m_Data.
    std::shared_ptr<const DataArray> data = m_Data;
    if (!item || !data || index < 0 || index >= static_cast<int>(data->size())) return;
    // Fills the template itself, not a copy, so it keeps the content of the last index measured.
    item->SetData((*data)[static_cast<std::size_t>(index)], index);
    MeasureTemplateLayout(item->gameObject(), axis, min, preferred, flexible);
}

template <typename TData, typename TItem>
void UIWrapDataContent<TData, TItem>::GetWrapSizes(int index, int axis, float& min, float& preferred, float& flexible) {
    min = preferred = flexible = 0;
    TItem* item = uiWrapItem();
    std::shared_ptr<const DataArray> data = m_Data;
    if (!item || !data || index < 0 || index >= static_cast<int>(data->size())) return;
    // The template computes sizes from the entry passed in, without being filled first.
    ItemSizes(item, (*data)[static_cast<std::size_t>(index)], axis, min, preferred, flexible);
}

template <typename TData, typename TItem>
void UIWrapDataContent<TData, TItem>::GetSizesRange(int axis, int count, float* min, float* preferred, float* flexible) {
    float m = 0, p = 0, f = 0;
    UIWrapItem<>* source = m_UIWrapItem.Get();
    // The first index without a size yet; everything from here to count is zeroed at the end. With
    // count 10 and 7 entries, 0 to 6 are measured and 7 to 9 become 0.
    int from = 0;
    // One detection serves the whole range, as the result does not depend on the index.
    if (source && DetectLayoutElement(source->gameObject(), axis, m, p, f)) {
        std::fill(min, min + count, m);
        std::fill(preferred, preferred + count, p);
        std::fill(flexible, flexible + count, f);
        return;
    }
    if (m_AutoSize) {
        for (int i = 0; i < count; ++i) AutoGetSizes(i, axis, min[i], preferred[i], flexible[i]);
        return;
    }
    // Held for the loop: an item's size hook may set new data.
    std::shared_ptr<const DataArray> data = m_Data;
    if (TItem* item = uiWrapItem(); item && data) {
        const int n = std::min(count, static_cast<int>(data->size()));
        for (; from < n; ++from)
            ItemSizes(item, (*data)[static_cast<std::size_t>(from)], axis, min[from], preferred[from], flexible[from]);
    }
    std::fill(min + from, min + count, 0.0f);
    std::fill(preferred + from, preferred + count, 0.0f);
    std::fill(flexible + from, flexible + count, 0.0f);
}

template <typename TData, typename TItem>
void UIWrapDataContent<TData, TItem>::Update() {
    TItem* item = uiWrapItem();
    // The array and the shown indexes are both fixed for this pass, so an OnUpdate that sets new
    // data does not disturb the walk.
    std::shared_ptr<const DataArray> data = m_Data;
    if (!item || !data || item->updateIsEmpty()) return;
    // The shown indexes ascend, so one walk beside the data skips them.
    std::vector<int>& shown = ListPool<int>::Get();
    ScopeExit release([&] { ListPool<int>::Release(shown); });
    GetVisibleIndexes(shown);
    std::size_t next = 0;
    const int length = static_cast<int>(data->size());
    for (int i = 0; i < length; ++i) {
        while (next < shown.size() && shown[next] < i) ++next;
        // Entries without a shown item are passed to the template's OnUpdate. With 8 entries and
        // 3, 4 and 5 shown, it gets 0, 1, 2, 6 and 7.
        if (next < shown.size() && shown[next] == i) continue;
        // Asked again for each entry because the previous OnUpdate may have changed the answer.
        if (item->updateIsEmpty()) return;
        item->OnUpdate((*data)[static_cast<std::size_t>(i)]);
    }
}

template <typename TData, typename TItem>
void UIWrapDataContent<TData, TItem>::OnDestroy() {
    // The list destroys what it made: the sample, the hidden items and the shown ones. The
    // template itself is left alone.
    if (TItem* sample = m_UIWrapItemMode.Get()) engine::Object::Destroy(sample->gameObject());
    m_UIWrapItemMode.Reset();
    for (auto& pooled : m_InvisibleItems)
        if (TItem* item = pooled.Get()) engine::Object::Destroy(item->gameObject());
    m_InvisibleItems.clear();
    for (auto& entry : m_VisibleItems)
        if (TItem* item = entry.second.Get()) engine::Object::Destroy(item->gameObject());
    m_VisibleItems.clear();
    m_Data.reset();
    UIWrapDataContent<>::OnDestroy();
}

}  // namespace CV
