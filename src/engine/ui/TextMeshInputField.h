#pragma once
// The input field of text-mesh texts: the same core as the UI input field, and it reports
// gaining and losing the selection with its text.
#include "engine/ui/InputField.h"
#include "engine/ui/TextMeshUI.h"

namespace engine::text {

class TextMeshInputField : public ui::InputFieldOf<TextMeshUI> {
public:
    PersistentEvent<std::string>& onSelect() { return m_OnSelect; }
    PersistentEvent<std::string>& onDeselect() { return m_OnDeselect; }

    const char* GetTypeName() const override { return "engine.text.TextMeshInputField"; }

protected:
    void Selected() override { m_OnSelect.Invoke(text()); }
    void Deselected() override { m_OnDeselect.Invoke(text()); }

private:
    PersistentEvent<std::string> m_OnSelect;
    PersistentEvent<std::string> m_OnDeselect;
};

}  // namespace engine::text
