#pragma once

namespace engine::ui {

// Lets object templates name the UI components ("engine.ui.RectTransform" ...) with their
// serialized fields ("m_SizeDelta", "m_AnchorMin" ...). Safe to call more than once.
void RegisterUiComponentTypes();

}  // namespace engine::ui
