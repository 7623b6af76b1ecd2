/*
 * Gives scripts static access to the one StringContainer: a text is added, used by its id, then
 * removed. An id must not be used after its text is removed or the container cleared, since it may
 * then name another text.
 */
#include "lua/helpers/PassStringUtils.h"

#include <stdexcept>

#include "lua/helpers/StringContainer.h"

namespace CV::String {

int PassStringUtils::AddString(const std::string& text) { return StringContainer::Instance().Add(text); }

void PassStringUtils::RemoveString(int id) { StringContainer::Instance().Remove(id); }

std::optional<std::string> PassStringUtils::GetString(int id) {
    const std::string* text = StringContainer::Instance().Get(id);
    // Returns a copy, so the result stays valid after the entry is removed.
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

void PassStringUtils::ClearAllStrings() { StringContainer::Instance().ClearAll(); }

void PassStringUtils::SetText(TextWidget& widget, int id) {
    const std::string* text = StringContainer::Instance().Get(id);
    // Checked before the widget is touched; a missing id and an empty text give the same error.
    if (!text || text->empty())
        throw std::runtime_error("PassStringUtils SetText error: string of " + std::to_string(id) + " is null");
    widget.set_text(*text);
}

}  // namespace CV::String
