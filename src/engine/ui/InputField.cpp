/*
 * Ties a field's text, the event system's selection and the soft keyboard together. Activation may
 * go out through the selection and come back in through OnSelect, LateUpdate then polls the
 * keyboard, and text changes pass through SetText. m_Focused is the shared guard that keeps nested
 * calls from opening or ending one edit twice.
 */
#include "engine/ui/InputField.h"

#include "engine/text/RichText.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

bool InputFieldCore::IsInteractable() const {
    return m_Interactable && gameObject() && CanvasGroup::GetEffectiveInteractable(gameObject());
}

void InputFieldCore::set_characterLimit(int limit) {
    if (m_CharacterLimit == limit) return;
    m_CharacterLimit = limit;
    // Applies the new limit at once: a limit of 3 turns "hello" into "hel" and notifies.
    SetText(m_Text, true);
}

std::string InputFieldCore::Limit(const std::string& value) const {
    if (m_CharacterLimit <= 0) return value;
    std::u32string chars = engine::DecodeUtf8(value);
    if (chars.size() <= static_cast<std::size_t>(m_CharacterLimit)) return value;
    chars.resize(static_cast<std::size_t>(m_CharacterLimit));
    return engine::EncodeUtf8(chars);
}

void InputFieldCore::SetText(const std::string& value, bool notify) {
    const std::string limited = Limit(value);
    // The keyboard shows what the field keeps.
    if (m_Keyboard && m_Focused && m_Keyboard->text() != limited) m_Keyboard->set_text(limited);
    // Comes after the keyboard update on purpose. With limit 3 and "abc" stored, typing "abcd" is
    // cut to "abc": no change is reported, yet the keyboard must still lose the "d".
    if (limited == m_Text) return;
    m_Text = limited;
    ShowText(m_Text);
    if (notify) m_OnValueChanged.Invoke(m_Text);
}

void InputFieldCore::ActivateInputField() {
    if (m_Focused || !hasTextComponent() || !IsActive() || !IsInteractable()) return;
    EventSystem* es = EventSystem::current();
    if (es && es->currentSelectedGameObject() != gameObject() && !es->alreadySelecting()) {
        // The selection comes back through OnSelect, which opens the keyboard.
        es->SetSelectedGameObject(gameObject(), m_PendingPointer);
        // OnSelect may have started the edit already; going on would open a second keyboard.
        if (m_Focused) return;
    }
    m_Keyboard = SoftKeyboard::Open(m_Text);
    m_Focused = true;
}

void InputFieldCore::DeactivateInputField() {
    if (!m_Focused) return;
    // Cleared before anything else, so a deselection or an onEndEdit listener that calls back in
    // returns at the guard.
    m_Focused = false;
    if (m_Keyboard) m_Keyboard->set_active(false);
    m_Keyboard.reset();
    m_OnEndEdit.Invoke(m_Text);
}

void InputFieldCore::LateUpdate() {
    if (!m_Focused) return;
    // This copy keeps the keyboard alive if an onValueChanged listener ends the edit, which resets
    // m_Keyboard. The second m_Focused test below covers the same case.
    std::shared_ptr<SoftKeyboard> keyboard = m_Keyboard;
    if (!keyboard) {
        DeactivateInputField();
        return;
    }
    // The last text typed counts before the keyboard's end is seen.
    if (keyboard->text() != m_Text) SetText(keyboard->text(), true);
    if (m_Focused && (keyboard->status() != SoftKeyboard::Status::Visible || !keyboard->active())) DeactivateInputField();
}

void InputFieldCore::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // The selection events carry the click's record.
    m_PendingPointer = &e;
    ActivateInputField();
    // The record belongs to the caller, so the pointer must not outlive this call.
    m_PendingPointer = nullptr;
}

void InputFieldCore::OnSelect(BaseEventData&) {
    Selected();
    ActivateInputField();
}

void InputFieldCore::OnDeselect(BaseEventData&) {
    DeactivateInputField();
    Deselected();
}

void InputFieldCore::OnSubmit(BaseEventData&) { ActivateInputField(); }

}  // namespace engine::ui
