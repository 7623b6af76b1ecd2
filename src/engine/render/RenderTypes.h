#pragma once

namespace engine::render {

// Lets object templates, scenes and settings assets name the render module's classes:
//   {"$type": "engine.render.Camera", "m_Depth": 1, "m_CullingMask": -1, "m_Orthographic": true}
// ("engine.Camera" and "CV.Camera" load as the same camera)
//   {"$type": "engine.render.CameraData", "m_RenderType": "Overlay"}
//   {"$type": "engine.render.SpriteRenderer", "m_SortingOrder": 2, "m_DrawMode": "Sliced"}
//   {"$type": "engine.render.SortingGroup", "m_SortingLayerName": "Ground"}
// and the assets "engine.render.SortingLayerSettings" and "engine.render.RenderPipelineAsset".
void RegisterRenderTypes();

}  // namespace engine::render
