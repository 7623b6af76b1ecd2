#pragma once

namespace RTLGlyxMesh {

// Lets object templates name "RTLGlyxMesh.RTLTextPreprocessor" (field "m_HorizontalAlignment")
// and schedules the tag registration after the first scene. Safe to call more than once.
void RegisterRtlComponentTypes();

}  // namespace RTLGlyxMesh
