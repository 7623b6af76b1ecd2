#pragma once
// The dropdown of text-mesh texts: the same core as the UI dropdown, with options that carry
// a colour for their caption and item text.
#include "engine/ui/Dropdown.h"
#include "engine/ui/TextMeshUI.h"

namespace engine::text {

struct TextMeshDropdownOptionData {
    std::string text;
    ObjRef<ui::Sprite> image;
    Color color = Color::white;
};

class TextMeshDropdown : public ui::DropdownOf<TextMeshDropdownOptionData, TextMeshUI> {
public:
    const char* GetTypeName() const override { return "engine.text.TextMeshDropdown"; }
};

}  // namespace engine::text
