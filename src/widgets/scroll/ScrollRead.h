#pragma once
// Template reading shared by the scroll components.
#include <nlohmann/json.hpp>

#include "engine/content/ComponentTypes.h"
#include "engine/ui/ScrollRect.h"

namespace CV::Widgets {

// The scroll view's own serialized fields, for the views that derive it (the reader the UI
// registered for "engine.ui.ScrollRect"), and the enabled flag.
void ReadScrollRectFields(engine::ui::ScrollRect& view, const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

}  // namespace CV::Widgets
