/*
 * Reads the enabled flag first, then passes the view to the registered scroll view reader; with no
 * such reader, only the flag is read.
 */
#include "widgets/scroll/ScrollRead.h"

namespace CV::Widgets {

void ReadScrollRectFields(engine::ui::ScrollRect& view, const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    engine::content::ReadEnabled(view, data);
    const auto* info = engine::content::ComponentTypes::Find("engine.ui.ScrollRect");
    if (info && info->read) info->read(view, data, resolver);
}

}  // namespace CV::Widgets
