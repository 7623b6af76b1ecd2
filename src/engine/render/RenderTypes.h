#pragma once
#include <string>

namespace engine::render {

// Lets object templates, scenes and settings assets name the render module's classes:
//   {"$type": "engine.render.Camera", "m_Depth": 1, "m_CullingMask": -1, "m_Orthographic": true}
// ("engine.Camera" loads as the same camera)
//   {"$type": "engine.render.CameraData", "m_RenderType": "Overlay"}
//   {"$type": "engine.render.SpriteRenderer", "m_SortingOrder": 2, "m_DrawMode": "Sliced"}
//   {"$type": "engine.render.SortingGroup", "m_SortingLayerName": "Ground"}
//   {"$type": "engine.Light", "m_Type": "Directional", "m_Color": [1, 1, 1, 1], "m_Intensity": 1}
//   {"$type": "engine.RenderSettings", "m_Sun": {"$ref": 3}, "m_AmbientLight": [0.2, 0.2, 0.2, 1], "m_Fog": false}
// and the assets "engine.render.SortingLayerSettings", "engine.render.RenderPipelineAsset",
// "engine.render.QualitySettingsAsset" and "engine.render.MeshAsset".
void RegisterRenderTypes();
// Lets templates name the camera by another type name as well (a name older content used).
void RegisterCameraTypeAs(const std::string& name);

}  // namespace engine::render
