// The mixed loop list as the scripts see it.
#include <memory>
#include <optional>
#include <vector>

#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "luabind/events/LuaEvent.h"
#include "ui/UiTypes.h"
#include "ui/mixloop/MixLoopDataContent.h"

namespace CV {

namespace {

using engine::lua::Env;
using LuaTable = engine::lua::Table;

// Exposes the list and its cells to scripts. Properties given only a getter here have no setter,
// so scripts change the list through data, OnItemGenerated and the two methods that trigger a
// layout.
void Bind(Env& env) {
    env.Class<MixLoopDataContent>(MixLoopDataContent::kTypeName)
        .Property(
            "data",
            [](const MixLoopDataContent& c) -> const std::vector<LuaTable>& {
                // The getter returns a reference, so the empty answer must outlive the call; one
                // static empty list serves all contents without data.
                static const std::vector<LuaTable> s_None;
                return c.data() ? *c.data() : s_None;
            },
            [](MixLoopDataContent& c, std::optional<std::vector<LuaTable>> data) {
                // An absent value becomes null data, which empties the grid. Any assignment, even
                // of equal data, closes the panel and refills the cells.
                c.set_data(data ? std::make_shared<const std::vector<LuaTable>>(std::move(*data)) : nullptr);
            })
        .Method("OnSpecialItemStageChanged", [](MixLoopDataContent& c, int index) { c.OnSpecialItemStageChanged(index); })
        .Method("SetDirty", [](MixLoopDataContent& c) { c.SetDirty(); })
        .Property("OnItemGenerated", &MixLoopDataContent::OnItemGenerated,
                  [](MixLoopDataContent& c, std::shared_ptr<Lua::LuaEvent<LuaTable>> e) { c.set_OnItemGenerated(std::move(e)); })
        .Property("isShowingSpecialItem", &MixLoopDataContent::isShowingSpecialItem)
        .Property("SpecialItemHeight", [](MixLoopDataContent& c) { return c.SpecialItemHeight(); })
        .Method("GetVisibleScope", [](MixLoopDataContent& c) {
            // The pair is repacked as a tuple holding the top first, then the bottom, relative to
            // the content's centre.
            auto [top, bottom] = c.GetVisibleScope();
            return std::make_tuple(top, bottom);
        });
    env.Class<MixLoopItem>(MixLoopItem::kTypeName)
        .Property("LuaBinding", [](MixLoopItem& i) { return i.LuaBinding(); })
        .Property("ItemUpdate", [](const MixLoopItem& i) { return i.ItemUpdate(); })
        .Property("ItemActiveChange", [](const MixLoopItem& i) { return i.ItemActiveChange(); });
}

}  // namespace

// Only hands over the function's address; Bind itself needs an Env to run.
void RegisterMixLoopLua() { engine::lua::Binders::Add(&Bind); }

}  // namespace CV
