/*
 * Keeps the process-wide list of binders and derives comparable keys from Lua functions.
 */
#include "engine/lua/Binders.h"

#include <algorithm>
#include <vector>

#include "engine/lua/Class.h"
#include "engine/lua/Env.h"

namespace engine::lua {

namespace {
// The list is created on first use, so Add works even from the initialiser of a static object in
// another source file.
std::vector<Binders::Binder>& List() {
    static std::vector<Binders::Binder> s_List;
    return s_List;
}
}  // namespace

void Binders::Add(Binder binder) {
    auto& list = List();
    if (binder && std::find(list.begin(), list.end(), binder) == list.end()) list.push_back(binder);
}

void Binders::ApplyAll(Env& env) {
    for (Binder binder : List()) binder(env);
}

engine::DelegateKey FunctionKey(const Ref& function) {
    lua_State* L = function.State();
    if (!L) return {};
    function.Push(L);
    engine::DelegateKey key = detail::LuaFunctionKey(L, -1);
    lua_pop(L, 1);
    return key;
}

}  // namespace engine::lua
