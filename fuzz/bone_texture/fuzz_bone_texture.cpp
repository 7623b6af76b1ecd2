// A GPU skinning bone texture asset: the clip table, extra bones and texture, read whole.
#include <span>

#include "render/skinning/BoneTextureReader.h"
#include "support/FuzzSupport.h"

// Reads the input as a bone texture asset and checks two rules on whatever the reader accepts; a
// refused input simply ends the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    const auto asset = CV::GPUSkinning::BoneTextureReader::Read(std::span(reinterpret_cast<const std::byte*>(data), size), "fuzz");
    if (!asset) return 0;
    const auto& t = asset->Texture;
    // Eight bytes per texel of a square texture: a side of 64 needs 32,768 bytes.
    if (t.Texels.size() != static_cast<std::size_t>(t.TextureSize) * static_cast<std::size_t>(t.TextureSize) * 8)
        fuzz::Broken("texture bytes do not match its size");
    const auto& clips = asset->Info.AnimationInfos;
    // Equal neighbouring hashes pass; tables of zero or one clip skip the loop.
    for (std::size_t i = 1; i < clips.size(); ++i)
        if (clips[i - 1].NameHash > clips[i].NameHash) fuzz::Broken("clips are not sorted by name hash");
    return 0;
}
