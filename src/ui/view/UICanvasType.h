#pragma once
// The layers a view can live on, bottom to top, and the masks a transparent panel asks for.
#include <cstdint>
#include <string>

#include "engine/assets/EnumNames.h"

namespace CV::UISystem {

enum class UICanvasType : std::int32_t { Follow = 0, Auto = 1, Fixed = 2, GM = 3 };

// Default and Blur use the dim mask (Blur over a blurred capture), Transparency the transparent one.
enum class UIMaskType : std::int32_t { None = 0, Default = 1, Transparency = 2, Blur = 3 };

std::string CanvasTypeName(UICanvasType type);

}  // namespace CV::UISystem

ENGINE_ENUM_NAMES(CV::UISystem::UICanvasType, {"Follow", 0}, {"Auto", 1}, {"Fixed", 2}, {"GM", 3});
ENGINE_ENUM_NAMES(CV::UISystem::UIMaskType, {"None", 0}, {"Default", 1}, {"Transparency", 2}, {"Blur", 3});
