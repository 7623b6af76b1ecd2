#include "widgets/mesh/MeshTypes.h"

#include "engine/content/ComponentTypes.h"
#include "widgets/mesh/LineMeshModifier.h"

namespace CV::Widgets {

void RegisterMeshTypes() {
    engine::content::ComponentTypes::Register<LineMeshModifier>(LineMeshModifier::kTypeName);
}

}  // namespace CV::Widgets
