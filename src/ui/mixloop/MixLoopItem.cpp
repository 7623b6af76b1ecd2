/*
 * Connects one grid cell to its Lua table. Awake resolves two configured names to Lua functions,
 * SetData and ChangeState call them with the binding's table as first argument, and OnDestroy lets
 * them go. Show and Hide set the canvas group and then report the new state, leaving the game
 * object's active flag alone.
 */
#include "ui/mixloop/MixLoopItem.h"

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "luabind/binding/LuaBindingExtensions.h"

namespace CV {

namespace {

// The item keeps its own reference, so it outlives a cleared class cache.
template <typename F>
F Lookup(Lua::LuaBinding* binding, const std::string& name) {
    // A name that is not found gives an empty function, which the callers test before calling.
    const F* found = Lua::LuaBindingExtensions::TryGetDelegate<F>(binding, name);
    return found ? F(found->ref().Clone()) : F();
}

}  // namespace

// Resolved on first use, so it also works before Awake has run.
Lua::LuaBinding* MixLoopItem::LuaBinding() {
    if (!m_LuaBinding) m_LuaBinding = engine::ObjRef<Lua::LuaBinding>(GetComponent<Lua::LuaBinding>());
    return m_LuaBinding.Get();
}

engine::ui::RectTransform* MixLoopItem::rect() {
    if (!m_Rect) m_Rect = engine::ObjRef<engine::ui::RectTransform>(rectTransform());
    return m_Rect.Get();
}

void MixLoopItem::Awake() {
    m_CanvasGroup = engine::ObjRef<engine::ui::CanvasGroup>(GetComponent<engine::ui::CanvasGroup>());
    if (Lua::LuaBinding* binding = LuaBinding()) {
        m_SetDataAction = Lookup<UpdateFn>(binding, m_ItemUpdate);
        m_SetActiveAction = Lookup<ActiveFn>(binding, m_ItemActiveChange);
    }
}

void MixLoopItem::OnDestroy() {
    m_SetDataAction = UpdateFn();
    m_SetActiveAction = ActiveFn();
}

void MixLoopItem::SetData(const LuaTable& data, int index) {
    if (!m_SetDataAction) return;
    // Lua counts from 1, so the cell at index 0 is passed as 1.
    if (Lua::LuaBinding* binding = LuaBinding()) m_SetDataAction(binding->Table(), data, index + 1);
}

void MixLoopItem::Show() {
    if (engine::ui::CanvasGroup* group = m_CanvasGroup.Get()) {
        group->SetState(1, true, true);
    }
    ChangeState(true);
}

// The group is set before the Lua hook runs, so the hook sees the cell already hidden. Without a
// canvas group only the hook is called.
void MixLoopItem::Hide() {
    if (engine::ui::CanvasGroup* group = m_CanvasGroup.Get()) {
        group->SetState(0, false, false);
    }
    ChangeState(false);
}

void MixLoopItem::SetPos(engine::Vector2 pos) {
    if (engine::ui::RectTransform* r = rect()) r->set_anchoredPosition(pos);
}

void MixLoopItem::ChangeState(bool active) {
    if (!m_SetActiveAction) return;
    if (Lua::LuaBinding* binding = LuaBinding()) m_SetActiveAction(binding->Table(), active);
}

void MixLoopItem::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    engine::serialized::Read(data, "m_ItemUpdate", m_ItemUpdate);
    engine::serialized::Read(data, "m_ItemActiveChange", m_ItemActiveChange);
}

// Only the names are copied. The functions and cached components belong to the source's own
// object, so the copy finds its own in Awake.
void MixLoopItem::CopyFrom(const MixLoopItem& source, const engine::content::CloneMap&) {
    m_ItemUpdate = source.m_ItemUpdate;
    m_ItemActiveChange = source.m_ItemActiveChange;
}

}  // namespace CV
