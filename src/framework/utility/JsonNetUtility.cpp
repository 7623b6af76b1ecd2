#include "framework/utility/JsonNetUtility.h"

namespace CV::Common::detail {

void JsonReader::CheckTypeName(const Json& json, std::string_view expected, std::string_view path) {
    auto it = json.find(kTypeMember);
    if (it == json.end()) return;  // the declared type stands
    if (!it->is_string())
        throw SerializationException("JSON member \"$type\" at " + std::string(path) + " is not a string.");
    const auto& name = it->get_ref<const std::string&>();
    if (name != expected)
        throw SerializationException("JSON type name \"" + name + "\" at " + std::string(path) +
                                     " is refused: only \"" + std::string(expected) + "\" may stand there.");
}

void JsonReader::Fail(std::string_view path, std::string_view expected) {
    throw SerializationException("JSON value at " + std::string(path) + " is not " + std::string(expected) + ".");
}

}  // namespace CV::Common::detail
