/*
 * Keeps a separate slot for an object, an integer, a float, a text and a bool. Setting one leaves
 * the others untouched, and nothing here records which slot is in use, so the owner of the cache
 * has to know that.
 */
#pragma once
// The fixed argument stored with a persistent call.
#include <cstdint>
#include <string>

#include "engine/core/Object.h"

namespace CV::Lua {

class LuaEventArgumentCache {
public:
    engine::Object* ObjectArgument() const { return m_ObjectArgument.Get(); }
    // Records the object's type name too (empty for none).
    void set_ObjectArgument(engine::Object* value) {
        // The reference and the type name must change together. The name is taken from the object
        // at this moment and is not refreshed afterwards.
        m_ObjectArgument = engine::ObjRef<engine::Object>(value);
        m_ObjectArgumentAssemblyTypeName = value ? value->GetTypeName() : "";
    }
    const engine::ObjRef<engine::Object>& ObjectArgumentRef() const { return m_ObjectArgument; }
    const std::string& ObjectArgumentAssemblyTypeName() const { return m_ObjectArgumentAssemblyTypeName; }
    std::int32_t IntArgument() const { return m_IntArgument; }
    void set_IntArgument(std::int32_t value) { m_IntArgument = value; }
    float FloatArgument() const { return m_FloatArgument; }
    void set_FloatArgument(float value) { m_FloatArgument = value; }
    const std::string& StringArgument() const { return m_StringArgument; }
    void set_StringArgument(std::string value) { m_StringArgument = std::move(value); }
    bool BoolArgument() const { return m_BoolArgument; }
    void set_BoolArgument(bool value) { m_BoolArgument = value; }

private:
    // Gives this struct direct access to the fields, so it can set the type name independently of
    // the object.
    friend struct LuaEventStoredForm;
    engine::ObjRef<engine::Object> m_ObjectArgument;
    std::string m_ObjectArgumentAssemblyTypeName;
    std::int32_t m_IntArgument = 0;
    float m_FloatArgument = 0.0f;
    std::string m_StringArgument;
    bool m_BoolArgument = false;
};

}  // namespace CV::Lua
