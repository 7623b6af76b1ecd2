#pragma once

namespace VorelRP {

// Lets object templates and the built-in asset folder name the environment's classes:
//   {"$type": "VorelRP.FogEx", "m_DayTimeDistanceStart": 5, "m_UseUniformSetting": false}
//   {"$type": "VorelRP.DayNightSystem", "m_MainLight": {"$ref": 1}}
//   {"$type": "WaterSystem.Ocean", "m_WaterResources": "Water/WaterResources", "m_Settings": "Water/WaterSettings"}
//   {"$type": "Corvane.RenderPipeline.RenderPipelineModifier", "assets": ["Pipelines/Low", null]}
// and registers the start-up hooks (character lighting follows the scene time; scene changes
// pick the render-pipeline modifier).
void RegisterEnvironmentTypes();
// The scripts' face: VorelRP.SceneTime, DayNightSystem, WeatherSystem and LightingTween.
void RegisterEnvironmentLua();
// Forgets the environment's process-wide state (the times, modes and static lists).
void ResetEnvironment();

}  // namespace VorelRP
