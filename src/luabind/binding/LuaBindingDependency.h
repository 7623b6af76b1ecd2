#pragma once
// An asset a binding loaded into one of its components: the content handle that keeps it
// loaded and, for textures, the texture object made from it. Released together.
#include "engine/content/AsyncOperation.h"
#include "engine/core/Object.h"

namespace CV::Lua {

struct LuaBindingDependency {
    engine::content::AsyncOperationHandle<> handle;
    engine::ObjRef<engine::Object> made;

    bool exists() const { return handle.IsValid() || made; }
    void Release();
};

}  // namespace CV::Lua
