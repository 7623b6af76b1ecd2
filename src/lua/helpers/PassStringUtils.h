#pragma once
// Long texts pass from scripts to text widgets by a numeric id instead of as arguments.
#include <optional>
#include <string>

#include "engine/ui/TextMeshUI.h"

namespace CV::String {

class PassStringUtils {
public:
    using TextWidget = engine::text::TextMeshUI;

    static int AddString(const std::string& text);
    // An id out of range or already free changes nothing.
    static void RemoveString(int id);
    static std::optional<std::string> GetString(int id);
    // Ids start again at 0.
    static void ClearAllStrings();
    // Throws when the id holds no text or an empty one; the widget then keeps its text.
    static void SetText(TextWidget& widget, int id);
};

}  // namespace CV::String
