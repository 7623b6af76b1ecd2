#pragma once
// What a recycling list's layout group asks of its data content; the group never touches
// the data itself.
#include <vector>

namespace engine::ui {
class RectTransform;
}

namespace CV {

class IUIWrapDataContent {
public:
    virtual ~IUIWrapDataContent() = default;
    virtual int Length() const = 0;
    // Makes index visible (filled when new or when forced); its item's rect, or null.
    virtual engine::ui::RectTransform* Show(int index, bool force) = 0;
    virtual void Release(int index) = 0;
    virtual float GetSize(int index, int axis) = 0;
    virtual void GetSizes(int index, int axis, float& min, float& preferred, float& flexible) = 0;
    virtual bool ContainsItem(int index) const = 0;
    virtual void GetVisibleIndexes(std::vector<int>& list) const = 0;
    virtual void BeforeUpdateItems() = 0;
    virtual void AfterUpdateItems() = 0;
    // GetSizes of the indexes 0 .. count - 1 at once, for the layout pass.
    virtual void GetSizesRange(int axis, int count, float* min, float* preferred, float* flexible) {
        for (int i = 0; i < count; ++i) GetSizes(i, axis, min[i], preferred[i], flexible[i]);
    }
};

// The content a group sees while none is attached: no data, nothing shown.
class UIWrapDataContentHandler final : public IUIWrapDataContent {
public:
    int Length() const override { return 0; }
    engine::ui::RectTransform* Show(int, bool) override { return nullptr; }
    void Release(int) override {}
    float GetSize(int, int) override { return 0; }
    void GetSizes(int, int, float& min, float& preferred, float& flexible) override { min = preferred = flexible = 0; }
    bool ContainsItem(int) const override { return false; }
    void GetVisibleIndexes(std::vector<int>&) const override {}
    void BeforeUpdateItems() override {}
    void AfterUpdateItems() override {}
};

}  // namespace CV
