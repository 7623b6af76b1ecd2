#pragma once

namespace CV {

// The web image caches' face to the scripts: CV.LoadImageHelper and NativeTexturePicker.
void RegisterImagesLua();

}  // namespace CV
