/*
 * Holds what a cell needs to reach its script: two function names, which are plain data, and the
 * functions that Awake resolves from them. Until Awake has run, and again after OnDestroy, SetData
 * and ChangeState do nothing. The component references are found from the cell's own object and
 * cached.
 */
#pragma once
// A cell of the mixed loop list: a Lua-bound object filled through the list item protocol
// ("onItemUpdate", "onItemActiveChange") and hidden through its canvas group when pooled.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/lua/Function.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"
#include "luabind/binding/LuaBinding.h"

namespace engine::content {
class TemplateResolver;
class CloneMap;
}  // namespace engine::content

namespace CV {

class MixLoopItem final : public engine::ui::UIBehaviour {
public:
    using LuaTable = engine::lua::Table;
    using UpdateFn = engine::lua::Function<void(const LuaTable&, const LuaTable&, int)>;
    using ActiveFn = engine::lua::Function<void(const LuaTable&, bool)>;

    static constexpr const char* kTypeName = "CV.MixLoopItem";
    const char* GetTypeName() const override { return kTypeName; }

    void SetData(const LuaTable& data, int index);
    void Show();
    void Hide();
    void SetPos(engine::Vector2 pos);
    // Tells only the Lua side; the canvas group is changed by Show and Hide, which both end with
    // this call.
    void ChangeState(bool active);

    Lua::LuaBinding* LuaBinding();
    engine::ui::RectTransform* rect();
    const std::string& ItemUpdate() const { return m_ItemUpdate; }
    const std::string& ItemActiveChange() const { return m_ItemActiveChange; }

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    void CopyFrom(const MixLoopItem& source, const engine::content::CloneMap& map);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::ObjRef<engine::ui::RectTransform> m_Rect;
    engine::ObjRef<engine::ui::CanvasGroup> m_CanvasGroup;
    // These names count only until Awake, which resolves them once; changing them later does not
    // change the functions in use.
    std::string m_ItemUpdate = "onItemUpdate";
    std::string m_ItemActiveChange = "onItemActiveChange";
    engine::ObjRef<Lua::LuaBinding> m_LuaBinding;
    UpdateFn m_SetDataAction;
    ActiveFn m_SetActiveAction;
};

}  // namespace CV
