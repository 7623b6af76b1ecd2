#pragma once
// Sets a world sprite renderer's sprite by name out of atlases referenced directly.
#include "render/SpriteAdvancedRenderer.h"
#include "startup/loaders/NamedSpriteLoader.h"

namespace UIExtension {

class SpriteAdvancedRendererLoader : public Corvane::NamedSpriteLoader<CV::SpriteAdvancedRenderer> {
public:
    static constexpr const char* kTypeName = "UIExtension.SpriteAdvancedRendererLoader";
    const char* GetTypeName() const override { return kTypeName; }
    CV::SpriteAdvancedRenderer* spriteRenderer() { return target(); }

protected:
    const char* LoaderName() const override { return "SpriteAdvancedRendererLoader"; }
};

void RegisterSpriteAdvancedRendererLoader();

}  // namespace UIExtension
