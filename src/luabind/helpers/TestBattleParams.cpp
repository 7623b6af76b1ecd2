/*
 * Holds three layout values and raises the matching Lua event when a setter really changes one.
 * The setters share one compare, store and report path. Loading from a template and copying from
 * another instance write the fields directly, so neither reports a change.
 */
#include "luabind/helpers/TestBattleParams.h"

#include "engine/assets/Serialized.h"
#include "engine/core/math/Mathf.h"
#include "luabind/events/LuaEventStoredForm.h"

namespace CV {

namespace {

using engine::Mathf;

// The comparison goes component by component, so a change in one of them is enough to count.
bool Same(const engine::Vector2& a, const engine::Vector2& b) {
    return Mathf::Approximately(a.x, b.x) && Mathf::Approximately(a.y, b.y);
}
bool Same(const engine::Vector3& a, const engine::Vector3& b) {
    return Mathf::Approximately(a.x, b.x) && Mathf::Approximately(a.y, b.y) && Mathf::Approximately(a.z, b.z);
}

template <typename V>
void SetAndReport(V& field, const V& value, Lua::LuaEvent<V>& event) {
    // A match keeps the old stored value, so tiny steps are measured against it and add up until
    // one counts as a change.
    if (Same(field, value)) return;
    // Stored before the event is raised, so a listener that reads the getter sees the new value.
    field = value;
    event.Invoke(value);
}

}  // namespace

void TestBattleParams::set_colGap(const engine::Vector2& value) { SetAndReport(m_ColGap, value, m_OnColGapChanged); }
void TestBattleParams::set_rowGap(const engine::Vector2& value) { SetAndReport(m_RowGap, value, m_OnRowGapChanged); }
void TestBattleParams::set_startOffset(const engine::Vector3& value) {
    SetAndReport(m_StartOffset, value, m_OnStartOffsetChanged);
}

void TestBattleParams::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    using engine::serialized::Read;
    Read(data, "m_ColGap", m_ColGap);
    Read(data, "m_RowGap", m_RowGap);
    Read(data, "m_StartOffset", m_StartOffset);
    // The three events are filled after the values; a field missing from the data leaves its event
    // as it was.
    Lua::ReadLuaEvent(data, "m_OnColGapChanged", resolver, m_OnColGapChanged);
    Lua::ReadLuaEvent(data, "m_OnRowGapChanged", resolver, m_OnRowGapChanged);
    Lua::ReadLuaEvent(data, "m_OnStartOffsetChanged", resolver, m_OnStartOffsetChanged);
}

void TestBattleParams::CopyFrom(const TestBattleParams& source, const engine::content::CloneMap& map) {
    m_ColGap = source.m_ColGap;
    m_RowGap = source.m_RowGap;
    m_StartOffset = source.m_StartOffset;
    // The events are copied through the map so that stored targets are translated for the clone.
    Lua::CopyLuaEvent(source.m_OnColGapChanged, m_OnColGapChanged, map);
    Lua::CopyLuaEvent(source.m_OnRowGapChanged, m_OnRowGapChanged, map);
    Lua::CopyLuaEvent(source.m_OnStartOffsetChanged, m_OnStartOffsetChanged, map);
}

void RegisterTestBattleParamsType() {
    engine::content::ComponentTypes::Register<TestBattleParams>(TestBattleParams::kTypeName);
}

}  // namespace CV
