#pragma once
// A one-line text entry. A click or ActivateInputField selects it and opens the soft
// keyboard with its text; while it is focused, each frame's keyboard text, cut to the
// character limit, becomes its text (onValueChanged once per change). The keyboard being
// done, canceled or losing focus, the field losing the selection, or disabling it ends the
// edit: onEndEdit once with the text. InputFieldOf<TextT> shows the text in a UI text
// (InputField) or a text-mesh text (TextMeshInputField, which adds onSelect and onDeselect).
#include <memory>
#include <string>

#include "engine/core/PersistentEvent.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/SoftKeyboard.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

class InputFieldCore : public UIBehaviour, public IPointerClickHandler, public ISelectHandler, public IDeselectHandler,
                       public ISubmitHandler {
public:
    const std::string& text() const { return m_Text; }
    void set_text(const std::string& value) { SetText(value, true); }
    void SetTextWithoutNotify(const std::string& value) { SetText(value, false); }
    // Characters (code points) kept; 0 or less keeps all.
    int characterLimit() const { return m_CharacterLimit; }
    void set_characterLimit(int limit);
    bool isFocused() const { return m_Focused; }
    bool interactable() const { return m_Interactable; }
    void set_interactable(bool v) { m_Interactable = v; }
    bool IsInteractable() const;
    PersistentEvent<std::string>& onValueChanged() { return m_OnValueChanged; }
    PersistentEvent<std::string>& onEndEdit() { return m_OnEndEdit; }
    // The keyboard of the current edit, or null.
    SoftKeyboard* keyboard() const { return m_Keyboard.get(); }

    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

protected:
    InputFieldCore() = default;
    void OnEnable() override { ShowText(m_Text); }
    void OnDisable() override { DeactivateInputField(); }
    void LateUpdate() override;

    virtual bool hasTextComponent() const = 0;
    virtual void ShowText(const std::string& text) = 0;
    virtual void Selected() {}
    virtual void Deselected() {}

private:
    void SetText(const std::string& value, bool notify);
    std::string Limit(const std::string& value) const;

    std::string m_Text;
    int m_CharacterLimit = 0;
    bool m_Interactable = true;
    bool m_Focused = false;
    std::shared_ptr<SoftKeyboard> m_Keyboard;
    BaseEventData* m_PendingPointer = nullptr;
    PersistentEvent<std::string> m_OnValueChanged;
    PersistentEvent<std::string> m_OnEndEdit;
};

template <typename TextT>
class InputFieldOf : public InputFieldCore {
public:
    TextT* textComponent() const { return m_TextComponent.Get(); }
    void set_textComponent(TextT* t) {
        m_TextComponent = ObjRef<TextT>(t);
        ShowText(text());
    }

protected:
    bool hasTextComponent() const override { return static_cast<bool>(m_TextComponent); }
    void ShowText(const std::string& value) override {
        if (TextT* t = m_TextComponent.Get()) t->set_text(value);
    }

private:
    ObjRef<TextT> m_TextComponent;
};

class InputField : public InputFieldOf<Text> {
public:
    const char* GetTypeName() const override { return "engine.ui.InputField"; }
};

}  // namespace engine::ui
