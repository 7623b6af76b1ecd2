#pragma once
#include <string>

namespace engine::render {

// Lets object templates, scenes and settings assets name the render module's classes:
//   {"$type": "engine.render.Camera", "m_Depth": 1, "m_CullingMask": -1, "m_Orthographic": true}
// ("engine.Camera" loads as the same camera)
//   {"$type": "engine.render.CameraData", "m_RenderType": "Overlay"}
//   {"$type": "engine.render.SpriteRenderer", "m_SortingOrder": 2, "m_DrawMode": "Sliced"}
//   {"$type": "engine.render.SortingGroup", "m_SortingLayerName": "Ground"}
// and the assets "engine.render.SortingLayerSettings" and "engine.render.RenderPipelineAsset".
void RegisterRenderTypes();
// Lets templates name the camera by another type name as well (a name older content used).
void RegisterCameraTypeAs(const std::string& name);

}  // namespace engine::render
