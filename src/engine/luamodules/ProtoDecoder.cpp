#include "engine/luamodules/ProtoDecoder.h"

#include "engine/core/Format.h"
#include "engine/luamodules/ProtoLimits.h"

namespace engine::luamodules::proto {
namespace {

namespace pb = google::protobuf;
using Field = pb::FieldDescriptor;

bool PushTable(lua_State* L, const pb::Message& message, int depth, std::string& error);

void PushEnum(lua_State* L, const pb::EnumDescriptor* type, int number) {
    const pb::EnumValueDescriptor* value = type->FindValueByNumber(number);
    // An open enum may carry a number its schema does not name.
    if (value) lua_pushstring(L, value->name().c_str());
    else lua_pushinteger(L, number);
}

void PushString(lua_State* L, const std::string& value) {
    lua_pushlstring(L, value.data(), value.size());
}

// index < 0: the singular field; otherwise element index of the repeated field.
bool PushValue(lua_State* L, const pb::Message& message, const Field* field, int index, int depth,
               std::string& error) {
    const pb::Reflection* r = message.GetReflection();
    bool one = index < 0;
    std::string scratch;
    switch (field->cpp_type()) {
    case Field::CPPTYPE_INT32:
        lua_pushinteger(L, one ? r->GetInt32(message, field) : r->GetRepeatedInt32(message, field, index));
        return true;
    case Field::CPPTYPE_INT64:
        lua_pushinteger(L, one ? r->GetInt64(message, field) : r->GetRepeatedInt64(message, field, index));
        return true;
    case Field::CPPTYPE_UINT32:
        lua_pushinteger(L, one ? r->GetUInt32(message, field) : r->GetRepeatedUInt32(message, field, index));
        return true;
    case Field::CPPTYPE_UINT64:
        // Above the Lua integer range it wraps to a negative integer, bit for bit.
        lua_pushinteger(L, static_cast<lua_Integer>(one ? r->GetUInt64(message, field)
                                                         : r->GetRepeatedUInt64(message, field, index)));
        return true;
    case Field::CPPTYPE_DOUBLE:
        lua_pushnumber(L, one ? r->GetDouble(message, field) : r->GetRepeatedDouble(message, field, index));
        return true;
    case Field::CPPTYPE_FLOAT:
        lua_pushnumber(L, one ? r->GetFloat(message, field) : r->GetRepeatedFloat(message, field, index));
        return true;
    case Field::CPPTYPE_BOOL:
        lua_pushboolean(L, one ? r->GetBool(message, field) : r->GetRepeatedBool(message, field, index));
        return true;
    case Field::CPPTYPE_ENUM:
        PushEnum(L, field->enum_type(),
                 one ? r->GetEnumValue(message, field) : r->GetRepeatedEnumValue(message, field, index));
        return true;
    case Field::CPPTYPE_STRING:
        PushString(L, one ? r->GetStringReference(message, field, &scratch)
                          : r->GetRepeatedStringReference(message, field, index, &scratch));
        return true;
    case Field::CPPTYPE_MESSAGE:
        return PushTable(L, one ? r->GetMessage(message, field) : r->GetRepeatedMessage(message, field, index),
                         depth + 1, error);
    }
    error = "field '" + field->name() + "' has an unknown type";
    return false;
}

bool PushRepeated(lua_State* L, const pb::Message& message, const Field* field, int size, int depth,
                  std::string& error) {
    lua_createtable(L, size, 0);
    for (int i = 0; i < size; ++i) {
        if (!PushValue(L, message, field, i, depth, error)) return false;
        lua_rawseti(L, -2, i + 1);
    }
    return true;
}

bool PushMap(lua_State* L, const pb::Message& message, const Field* field, int size, int depth, std::string& error) {
    const Field* keyField = field->message_type()->map_key();
    const Field* valueField = field->message_type()->map_value();
    const pb::Reflection* r = message.GetReflection();
    lua_createtable(L, 0, size);
    for (int i = 0; i < size; ++i) {
        const pb::Message& entry = r->GetRepeatedMessage(message, field, i);
        if (!PushValue(L, entry, keyField, -1, depth, error)) return false;
        if (!PushValue(L, entry, valueField, -1, depth, error)) return false;
        lua_rawset(L, -3);
    }
    return true;
}

bool PushTable(lua_State* L, const pb::Message& message, int depth, std::string& error) {
    if (depth >= kMaxDepth) {
        error = Format("nesting deeper than {0} levels", kMaxDepth);
        return false;
    }
    if (!lua_checkstack(L, 6)) {
        error = "out of Lua stack space";
        return false;
    }
    const pb::Descriptor* type = message.GetDescriptor();
    const pb::Reflection* r = message.GetReflection();
    lua_createtable(L, 0, type->field_count());
    for (int i = 0; i < type->field_count(); ++i) {
        const Field* field = type->field(i);
        bool ok = true;
        if (field->is_repeated()) {
            int size = r->FieldSize(message, field);
            if (size == 0) continue;
            ok = field->is_map() ? PushMap(L, message, field, size, depth, error)
                                 : PushRepeated(L, message, field, size, depth, error);
        } else {
            if (!r->HasField(message, field)) continue;
            ok = PushValue(L, message, field, -1, depth, error);
        }
        if (!ok) return false;
        lua_setfield(L, -2, field->name().c_str());
    }
    return true;
}

}  // namespace

bool PushMessage(lua_State* L, const pb::Message& message, std::string& error) {
    return PushTable(L, message, 0, error);
}

}  // namespace engine::luamodules::proto
