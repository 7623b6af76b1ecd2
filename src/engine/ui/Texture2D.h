#pragma once
// The UI draws with the render module's textures, sprites and materials.
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine::ui {

using render::Material;
using render::Sprite;
using render::Texture;
using render::Texture2D;

}  // namespace engine::ui
