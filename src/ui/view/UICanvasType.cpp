/*
 * Names a layer type for messages; a value with no registered name, such as 7, becomes "7".
 */
#include "ui/view/UICanvasType.h"

namespace CV::UISystem {

std::string CanvasTypeName(UICanvasType type) {
    std::string_view name = engine::EnumToName(type);
    return name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name);
}

}  // namespace CV::UISystem
