#pragma once
// Asset helpers that scripts call on a binding: textures into raw images and skeleton data
// into skeleton graphics, each recorded as the component's dependency on the binding so it
// is released with the binding or when the next asset replaces it.
#include <string>

#include "engine/lua/Function.h"
#include "luabind/binding/LuaBinding.h"
#include "luabind/binding/LuaBindingPool.h"

namespace engine::ui {
class RawImage;
}
namespace engine::skeleton {
class SkeletonGraphic;
}

namespace CV::Lua {

class LuaBindingExtensions {
public:
    // Called with true once the asset is in place, false when loading failed.
    using LoadCallback = engine::lua::Function<void(bool)>;
    using CompleteCallback = engine::lua::Function<void()>;

    // A failed load keeps the widget's texture, logs, and reports false.
    static void LoadAssetAsync(LuaBinding* binding, engine::ui::RawImage* widget, const std::string& address, bool setNativeSize,
                               bool reset, LoadCallback callback);
    static bool LoadAsset(LuaBinding* binding, engine::ui::RawImage* widget, const std::string& address, bool setNativeSize);
    static void LoadSkelAsync(LuaBinding* binding, engine::skeleton::SkeletonGraphic* graphic, const std::string& address, bool reset,
                              LoadCallback callback);
    // The callback runs once, when the animation set by this call completes.
    static void SetSkelAnimation(LuaBinding* binding, engine::skeleton::SkeletonGraphic* graphic, const std::string& animationName,
                                 int trackIndex, bool loop, CompleteCallback callback);

    template <typename T>
    static const T* TryGetDelegate(LuaBinding* binding, const std::string& name) {
        if (!binding || binding->LuaScriptPath().empty()) return nullptr;
        return LuaBindingPool::TryGetDelegate<T>(binding->LuaScriptPath(), name);
    }
};

}  // namespace CV::Lua
