#include "widgets/mesh/MeshTypes.h"

#include "engine/assets/AssetTypes.h"
#include "engine/content/ComponentTypes.h"
#include "widgets/mesh/ArchedText.h"
#include "widgets/mesh/GraphicText.h"
#include "widgets/mesh/LineMeshModifier.h"
#include "widgets/mesh/SpriteAsset.h"
#include "widgets/mesh/UIUVAnimation.h"

namespace CV::Widgets {

namespace {
template <typename T>
void Component() {
    engine::content::ComponentTypes::Register<T>(T::kTypeName);
}
}  // namespace

void RegisterMeshTypes() {
    Component<LineMeshModifier>();
    Component<ArchedText>();
    Component<UIUVAnimation>();
    Component<GraphicText>();
    if (!engine::AssetTypes::IsKnown(SpriteAsset::kTypeName)) engine::AssetTypes::Register<SpriteAsset>();
}

}  // namespace CV::Widgets
