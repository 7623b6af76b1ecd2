#pragma once
// Three layout values of a battle screen; setting one to a value that differs reports it
// through its Lua event. Not exposed to scripts.
#include <nlohmann/json.hpp>

#include "engine/content/ComponentTypes.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/ui/UIBehaviour.h"
#include "luabind/events/LuaEvent.h"

namespace CV {

class TestBattleParams : public engine::ui::UIBehaviour {
public:
    static constexpr const char* kTypeName = "CV.TestBattleParams";
    const char* GetTypeName() const override { return kTypeName; }

    engine::Vector2 m_ColGap;
    engine::Vector2 m_RowGap;
    engine::Vector3 m_StartOffset;
    Lua::LuaEvent<engine::Vector2> m_OnColGapChanged;
    Lua::LuaEvent<engine::Vector2> m_OnRowGapChanged;
    Lua::LuaEvent<engine::Vector3> m_OnStartOffsetChanged;

    engine::Vector2 colGap() const { return m_ColGap; }
    // Nothing happens when every component is approximately the current one.
    void set_colGap(const engine::Vector2& value);
    engine::Vector2 rowGap() const { return m_RowGap; }
    void set_rowGap(const engine::Vector2& value);
    engine::Vector3 startOffset() const { return m_StartOffset; }
    void set_startOffset(const engine::Vector3& value);

    Lua::LuaEvent<engine::Vector2>& OnColGapChanged() { return m_OnColGapChanged; }
    Lua::LuaEvent<engine::Vector2>& OnRowGapChanged() { return m_OnRowGapChanged; }
    Lua::LuaEvent<engine::Vector3>& OnStartOffsetChanged() { return m_OnStartOffsetChanged; }

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    void CopyFrom(const TestBattleParams& source, const engine::content::CloneMap& map);
};

// Lets object templates name TestBattleParams.
void RegisterTestBattleParamsType();

}  // namespace CV
