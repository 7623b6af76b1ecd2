/*
 * Forwards the list's calls on an item to functions of its Lua class, passing the binding's table
 * as the first argument. Names come in through Deserialize or CopyFields, Initialize turns them
 * into function references, and SetData, Show, Hide and the size queries call those. Names must
 * therefore be in place before Initialize, which runs from Awake or from the first size query,
 * whichever is earlier. A function that was not found makes its call do nothing, or give size 0.
 */
#pragma once
// A recycling list item whose behaviour lives in the Lua class of its binding: the list
// protocol's four functions are looked up once, by the item's stored names.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/lua/Function.h"
#include "luabind/binding/LuaBinding.h"
#include "luabind/binding/LuaBindingExtensions.h"
#include "ui/common/ScopeExit.h"
#include "ui/wrap/UIWrapItem.h"

namespace CV::Lua {

template <typename T>
class LuaWrapItem : public UIWrapItem<T> {
public:
    using RequiredComponents = engine::RequireComponent<LuaBinding>;
    using UpdateFn = engine::lua::Function<void(const LuaTable&, const T&, int)>;
    using ActiveFn = engine::lua::Function<void(const LuaTable&, bool)>;
    using SizeFn = engine::lua::Function<float(const LuaTable&, const T&)>;

    static constexpr const char* kItemUpdate = "onItemUpdate";
    static constexpr const char* kItemActiveChange = "onItemActiveChange";
    static constexpr const char* kGetPreferHeight = "getPreferHeight";
    static constexpr const char* kGetPreferWidth = "getPreferWidth";

    // The binding is looked up again while the cached reference is empty, and callers must still
    // expect null.
    LuaBinding* luaBinding() {
        if (!m_LuaBinding) m_LuaBinding = engine::ObjRef<LuaBinding>(this->template GetComponent<LuaBinding>());
        return m_LuaBinding.Get();
    }
    int Index() const { return m_index; }
    void set_Index(int value) { m_index = value; }
    const std::string& ItemUpdate() const { return m_ItemUpdate; }
    const std::string& ItemActiveChange() const { return m_ItemActiveChange; }
    bool inited() const { return m_Inited; }

    // The list counts from 0 and scripts from 1: for index 0 the function gets 1 while m_index
    // becomes 0. Because m_index is set on leaving the scope, Index() still gives the previous
    // position while the function runs.
    void SetData(const T& data, int index) override {
        // The position moves even when the update function fails.
        ScopeExit setIndex([&] { m_index = index; });
        if (!m_SetDataAction) return;
        if (LuaBinding* binding = luaBinding()) m_SetDataAction(binding->Table(), data, index + 1);
    }
    void Show() override {
        // The base acts first, so the script is told after the item has been shown; Hide keeps the
        // same order.
        UIWrapItem<>::Show();
        NotifyActive(true);
    }
    void Hide() override {
        UIWrapItem<>::Hide();
        NotifyActive(false);
    }
    // Passes the member itself, not a copy: AskSize takes it by reference, so a function that
    // Initialize finds inside that call is already seen by its check.
    float GetPreferredWidth(const T& data) override { return AskSize(m_GetPreferWidthAction, data); }
    float GetPreferredHeight(const T& data) override { return AskSize(m_GetPreferHeightAction, data); }

    // Looks the four functions up on the binding's class; once per item.
    void Initialize() {
        if (m_Inited) return;
        // Set before the lookups, so an item without a binding or with missing functions is not
        // searched again on later calls.
        m_Inited = true;
        LuaBinding* binding = luaBinding();
        if (!binding) return;
        m_SetDataAction = Lookup<UpdateFn>(binding, m_ItemUpdate);
        m_SetActiveAction = Lookup<ActiveFn>(binding, m_ItemActiveChange);
        m_GetPreferHeightAction = Lookup<SizeFn>(binding, m_GetPreferHeight);
        m_GetPreferWidthAction = Lookup<SizeFn>(binding, m_GetPreferWidth);
    }

    // A field that is absent keeps its default name, such as onItemUpdate.
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
        using engine::serialized::Read;
        // Older data names the update function m_MethodName.
        if (!Read(data, "m_ItemUpdate", m_ItemUpdate)) Read(data, "m_MethodName", m_ItemUpdate);
        Read(data, "m_ItemActiveChange", m_ItemActiveChange);
        Read(data, "m_GetPreferHeight", m_GetPreferHeight);
        Read(data, "m_GetPreferWidth", m_GetPreferWidth);
    }
    // Copies the names and not the functions: the copy looks them up on its own binding when it is
    // initialized.
    void CopyFields(const LuaWrapItem& source) {
        m_ItemUpdate = source.m_ItemUpdate;
        m_ItemActiveChange = source.m_ItemActiveChange;
        m_GetPreferHeight = source.m_GetPreferHeight;
        m_GetPreferWidth = source.m_GetPreferWidth;
    }

protected:
    void Awake() override { Initialize(); }
    // Lets go of the function references before the base is torn down. m_Inited stays true, so a
    // later size query finds nothing and answers 0 instead of looking them up again.
    void OnDestroy() override {
        m_SetDataAction = UpdateFn();
        m_SetActiveAction = ActiveFn();
        m_GetPreferHeightAction = SizeFn();
        m_GetPreferWidthAction = SizeFn();
        UIWrapItem<T>::OnDestroy();
    }

private:
    // The class caches what it found; the item keeps its own reference, so it outlives a
    // cleared class cache.
    template <typename F>
    static F Lookup(LuaBinding* binding, const std::string& name) {
        // A missing function is no error here; it gives an empty F, which the callers test before
        // calling.
        const F* found = LuaBindingExtensions::TryGetDelegate<F>(binding, name);
        return found ? F(found->ref().Clone()) : F();
    }
    void NotifyActive(bool active) {
        if (!m_SetActiveAction) return;
        if (LuaBinding* binding = luaBinding()) m_SetActiveAction(binding->Table(), active);
    }
    float AskSize(const SizeFn& fn, const T& data) {
        // A size may be asked for before Awake has run, for instance to measure data ahead of
        // showing the item, so the lookup is made sure of here.
        Initialize();
        if (!fn) return 0;
        LuaBinding* binding = luaBinding();
        return binding ? fn(binding->Table(), data) : 0.0f;
    }

    std::string m_ItemUpdate = kItemUpdate;
    std::string m_ItemActiveChange = kItemActiveChange;
    std::string m_GetPreferHeight = kGetPreferHeight;
    std::string m_GetPreferWidth = kGetPreferWidth;
    engine::ObjRef<LuaBinding> m_LuaBinding;
    UpdateFn m_SetDataAction;
    ActiveFn m_SetActiveAction;
    SizeFn m_GetPreferHeightAction;
    SizeFn m_GetPreferWidthAction;
    // Counts from 0, unlike the position given to the script.
    int m_index = 0;
    bool m_Inited = false;
};

}  // namespace CV::Lua
