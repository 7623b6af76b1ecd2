/*
 * Adapts the generic recycling list to scripts by shifting its item lookup to their positions and
 * by carrying the auto-size setting through loading and cloning. The template holds this logic and
 * leaves the rest to UIWrapDataContent. A macro then makes one final class per data type, adding
 * the type name and a CopyFrom that forwards to CopyContent.
 */
#pragma once
// Recycling list contents over Lua data: integers, strings or Lua tables, with Lua items.
#include <cstdint>
#include <string>

#include "luaui/wrap/LuaWrapItems.h"
#include "ui/wrap/UIWrapDataContent.h"

namespace CV::Lua {

template <typename T, typename W>
class LuaWrapDataContent : public UIWrapDataContent<T, W> {
public:
    // Positions count from 1 for the scripts; none when that position is not shown.
    W* GetItemByIndex(int index) override {
        // Position 1 becomes index 0 of the base; 0 and negative positions stop here, before the
        // subtraction.
        if (index < 1) return nullptr;
        return UIWrapDataContent<T, W>::GetItemByIndex(index - 1);
    }

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
        UIWrapDataContent<>::Deserialize(data, resolver);
        // The setter runs only when Read reports the field, so data without it leaves the current
        // setting alone.
        bool autoSize = false;
        if (engine::serialized::Read(data, "m_AutoSize", autoSize)) this->set_autoSize(autoSize);
    }
    void CopyContent(const LuaWrapDataContent& source, const engine::content::CloneMap& map) {
        this->CopyBase(source, map);
        this->set_autoSize(source.autoSize());
    }
};

// The type name is built from the class name, as in "CV.Lua.LuaIntWrapDataContent", so renaming a
// class also changes the name it is known by.
#define CV_LUA_WRAP_CONTENT(Name, T, W)                                                                          \
    class Name final : public LuaWrapDataContent<T, W> {                                                         \
    public:                                                                                                      \
        static constexpr const char* kTypeName = "CV.Lua." #Name;                                                \
        const char* GetTypeName() const override { return kTypeName; }                                           \
        void CopyFrom(const Name& source, const engine::content::CloneMap& map) { CopyContent(source, map); } \
    };

CV_LUA_WRAP_CONTENT(LuaIntWrapDataContent, std::int32_t, LuaIntWrapItem)
CV_LUA_WRAP_CONTENT(LuaStringWrapDataContent, std::string, LuaStringWrapItem)
CV_LUA_WRAP_CONTENT(LuaTableWrapDataContent, LuaTable, LuaTableWrapItem)

#undef CV_LUA_WRAP_CONTENT

}  // namespace CV::Lua
