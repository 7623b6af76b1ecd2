/*
 * Registers four mesh components and the sprite asset type with the engine's type tables.
 */
#include "widgets/mesh/MeshTypes.h"

#include "engine/assets/AssetTypes.h"
#include "engine/content/ComponentTypes.h"
#include "widgets/mesh/ArchedText.h"
#include "widgets/mesh/GraphicText.h"
#include "widgets/mesh/LineMeshModifier.h"
#include "widgets/mesh/SpriteAsset.h"
#include "widgets/mesh/UIUVAnimation.h"

namespace CV::Widgets {

void RegisterMeshTypes() {
    using engine::content::ComponentTypes;
    ComponentTypes::Register<LineMeshModifier>(LineMeshModifier::kTypeName);
    ComponentTypes::Register<ArchedText>(ArchedText::kTypeName);
    ComponentTypes::Register<UIUVAnimation>(UIUVAnimation::kTypeName);
    ComponentTypes::Register<GraphicText>(GraphicText::kTypeName);
    // The asset table is asked first, so a SpriteAsset registered earlier is left as it is; the
    // component registrations above have no such check.
    if (!engine::AssetTypes::IsKnown(SpriteAsset::kTypeName)) engine::AssetTypes::Register<SpriteAsset>();
}

}  // namespace CV::Widgets
