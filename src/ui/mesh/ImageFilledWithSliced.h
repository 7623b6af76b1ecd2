#pragma once
// Beside a horizontally or vertically filled image with a bordered sprite: the image is drawn
// nine-sliced and cut at the fill edge, so its borders never stretch while it fills.
#include "engine/assets/ScriptableObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshModifiers.h"

namespace CV::UISystem {

class ImageFilledWithSliced final : public engine::ui::BaseMeshEffect {
public:
    ENGINE_TYPE_NAME("CV.UISystem.ImageFilledWithSliced")

    void ModifyMeshActive(engine::ui::VertexHelper& vh) override;

private:
    engine::ui::Image* image();
    engine::ObjRef<engine::ui::Image> m_Image;
    // Column and row edges of the grid; main thread only.
    static engine::Vector2 s_VertScratch[4];
    static engine::Vector2 s_UVScratch[4];
};

}  // namespace CV::UISystem
