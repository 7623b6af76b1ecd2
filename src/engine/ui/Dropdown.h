#pragma once
// A drop-down choice. The core keeps the chosen index, opens the list from its template (an
// inactive rectangle below the dropdown holding one toggle, the item) on a click or submit,
// and closes it on a pick, a cancel, a click on the blocker behind the list, or disabling.
// DropdownOf<Option, TextT> adds the options and the caption and item parts for one kind of
// text: Dropdown (UI text) here, TextMeshDropdown (text-mesh text, coloured options).
#include <string>
#include <vector>

#include "engine/core/PersistentEvent.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/Widgets.h"

namespace engine::ui {

class DropdownCore : public UIBehaviour, public IPointerClickHandler, public ISubmitHandler, public ICancelHandler {
public:
    // Sorting orders of the open list and of the blocker that closes it, on top of the root canvas.
    static constexpr int kListSortingOrder = 30000;
    static constexpr int kBlockerSortingOrder = 29999;

    RectTransform* dropdownTemplate() const { return m_Template.Get(); }
    void set_dropdownTemplate(RectTransform* t) { m_Template = ObjRef<RectTransform>(t); }
    Image* captionImage() const { return m_CaptionImage.Get(); }
    void set_captionImage(Image* i);
    Image* itemImage() const { return m_ItemImage.Get(); }
    void set_itemImage(Image* i) { m_ItemImage = ObjRef<Image>(i); }

    // The chosen option's index, kept within the options (0 while there are none).
    int value() const { return m_Value; }
    void set_value(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    PersistentEvent<int>& onValueChanged() { return m_OnValueChanged; }
    bool interactable() const { return m_Interactable; }
    void set_interactable(bool v) { m_Interactable = v; }
    bool IsInteractable() const;

    virtual int optionCount() const = 0;
    // Puts the chosen option into the caption parts.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(m_List); }
    // The open list and its item toggles (one per option), empty while closed.
    GameObject* list() const { return m_List.Get(); }
    std::vector<Toggle*> items() const;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnCancel(BaseEventData& eventData) override;

protected:
    DropdownCore() = default;
    void OnEnable() override;
    void OnDisable() override;

    // The caption parts show option index (-1: no option).
    virtual void ShowCaption(int index) = 0;
    // Fills the parts of one item copy; original is the template's item it was cloned from.
    virtual void FillItem(const GameObject& original, GameObject& copy, int index) = 0;
    void ClampValue();

    // The part of a cloned tree that stands where part stands in the original tree.
    template <typename C>
    static C* PartIn(const GameObject& originalRoot, const C* part, GameObject& copyRoot) {
        if (!part) return nullptr;
        GameObject* at = Follow(originalRoot, part->gameObject(), copyRoot);
        if (!at) return nullptr;
        const auto originals = part->gameObject()->template GetComponents<C>();
        const auto copies = at->GetComponents<C>();
        for (std::size_t k = 0; k < originals.size() && k < copies.size(); ++k)
            if (originals[k] == part) return copies[k];
        return nullptr;
    }
    void FillOptionImage(const GameObject& original, GameObject& copy, Sprite* sprite) const;
    static void ShowImage(Image* image, Sprite* sprite);

private:
    static GameObject* Follow(const GameObject& originalRoot, const GameObject* node, GameObject& copyRoot);
    void Set(int v, bool notify);
    void OnItemToggled(int index, bool on);
    GameObject* MakeBlocker(Canvas& rootCanvas);
    void DestroyList();

    ObjRef<RectTransform> m_Template;
    ObjRef<Image> m_CaptionImage;
    ObjRef<Image> m_ItemImage;
    int m_Value = 0;
    bool m_Interactable = true;
    PersistentEvent<int> m_OnValueChanged;
    ObjRef<GameObject> m_List;
    ObjRef<GameObject> m_Blocker;
    std::vector<ObjRef<Toggle>> m_Items;
};

// The options and text parts of a dropdown whose texts are TextT. An option offers text and
// image; a colour, when the option type has one, tints its caption and item text.
template <typename Option, typename TextT>
class DropdownOf : public DropdownCore {
public:
    using OptionData = Option;

    const std::vector<Option>& options() const { return m_Options; }
    void set_options(std::vector<Option> options) {
        m_Options = std::move(options);
        ClampValue();
        RefreshShownValue();
    }
    void AddOptions(const std::vector<Option>& options) {
        m_Options.insert(m_Options.end(), options.begin(), options.end());
        RefreshShownValue();
    }
    void AddOptions(const std::vector<std::string>& texts) {
        for (const auto& t : texts) {
            Option o;
            o.text = t;
            m_Options.push_back(std::move(o));
        }
        RefreshShownValue();
    }
    void ClearOptions() {
        m_Options.clear();
        ClampValue();
        RefreshShownValue();
    }
    int optionCount() const override { return static_cast<int>(m_Options.size()); }

    TextT* captionText() const { return m_CaptionText.Get(); }
    void set_captionText(TextT* t) {
        m_CaptionText = ObjRef<TextT>(t);
        RefreshShownValue();
    }
    TextT* itemText() const { return m_ItemText.Get(); }
    void set_itemText(TextT* t) { m_ItemText = ObjRef<TextT>(t); }

protected:
    void ShowCaption(int index) override {
        const Option* o = index >= 0 && index < optionCount() ? &m_Options[static_cast<std::size_t>(index)] : nullptr;
        if (TextT* t = m_CaptionText.Get()) Apply(*t, o);
        ShowImage(captionImage(), o ? o->image.Get() : nullptr);
    }
    void FillItem(const GameObject& original, GameObject& copy, int index) override {
        const Option& o = m_Options[static_cast<std::size_t>(index)];
        if (TextT* t = PartIn(original, m_ItemText.Get(), copy)) Apply(*t, &o);
        FillOptionImage(original, copy, o.image.Get());
    }

private:
    static void Apply(TextT& t, const Option* o) {
        t.set_text(o ? o->text : std::string());
        if constexpr (requires { o->color; }) {
            if (o) t.set_color(o->color);
        }
    }
    std::vector<Option> m_Options;
    ObjRef<TextT> m_CaptionText;
    ObjRef<TextT> m_ItemText;
};

struct DropdownOptionData {
    std::string text;
    ObjRef<Sprite> image;
};

class Dropdown : public DropdownOf<DropdownOptionData, Text> {
public:
    const char* GetTypeName() const override { return "engine.ui.Dropdown"; }
};

}  // namespace engine::ui
