#pragma once

namespace CV {

// Template names of the subsystem's components:
//   {"$type": "CV.StandaloneFallbackInputModule"}, {"$type": "CV.InputModuleFallback"},
//   {"$type": "Camrig.RTS.CamrigRTSFreeLook", "m_Priority": 10, "m_XAxis": {"Value": 3}},
//   {"$type": "Camrig.RTS.CamrigRTSTransposer", "m_ZoomAxis": {"Value": 40}},
//   {"$type": "CV.CameraController2"}, {"$type": "Camrig.CamrigSwirlPath", "reverse": true} ...
void RegisterCameraTypes();
// CV.CameraController2 and Camrig.RTS.CamrigRTSForceMovableProvider for the scripts.
void RegisterCameraLua();

}  // namespace CV
