#pragma once

namespace CV {

// The web image caches' face to the scripts: CV.LoadImageHelper and NativeTexturePicker.
void RegisterImagesLua();
// The LoadImageHelper component for templates ("defaultUrl" read), and the script faces.
void RegisterImageTypes();

}  // namespace CV
