#pragma once
// Fills a message from a Lua table, field by field through reflection.
#include <google/protobuf/message.h>
#include <lua.hpp>

#include <string>

namespace engine::luamodules::proto {

class ProtoEncoder {
public:
    explicit ProtoEncoder(lua_State* L) : m_L(L) {}

    // The table at index into message. On failure Error() names the field.
    bool Encode(int index, google::protobuf::Message& message);
    const std::string& Error() const { return m_Error; }

private:
    using Message = google::protobuf::Message;
    using Field = google::protobuf::FieldDescriptor;
    enum class Mode { Set, Add };

    bool Table(int index, Message& message, int depth);
    bool Member(int index, Message& message, const Field* field, int depth);
    bool Repeated(int index, Message& message, const Field* field, int depth);
    bool Map(int index, Message& message, const Field* field, int depth);
    bool Value(int index, Message& message, const Field* field, Mode mode, int depth);
    bool Scalar(int index, Message& message, const Field* field, Mode mode);
    bool Enum(int index, Message& message, const Field* field, Mode mode);
    bool String(int index, Message& message, const Field* field, Mode mode);
    bool Integer(int index, lua_Integer low, lua_Integer high, lua_Integer& out);
    bool OneofFree(const Message& message, const Field* field);
    lua_Integer ArrayLength(int index);
    std::string KeyText(int index);

    bool Fail(std::string message);
    bool Expect(const char* what, int index);
    void Prefix(const std::string& segment) { m_Path = segment + m_Path; }

    lua_State* m_L;
    std::string m_Error;
    std::string m_Path;  // where the error is, built while the walk unwinds
};

}  // namespace engine::luamodules::proto
