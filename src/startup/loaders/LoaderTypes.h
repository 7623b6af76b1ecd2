#pragma once

namespace Corvane::Addressable {

// The loaders' template types and the bundle entry readers they need (images, atlases,
// audio, video).
void RegisterLoaderTypes();
// The loaders' face to the scripts.
void RegisterLoadersLua();

}  // namespace Corvane::Addressable
