/*
 * Turns a formatter value into text by dispatching on the alternative its variant currently holds.
 */
#include "engine/localization/FormatValue.h"

#include "engine/core/Format.h"

namespace engine::localization {

std::string FormatValue::ToText() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(long long v) const { return std::to_string(v); }
        std::string operator()(double v) const { return engine::ToString(v); }
        std::string operator()(const std::string& v) const { return v; }
        // A dictionary gives the same empty text as no value; IsNull and AsDictionary tell them
        // apart.
        std::string operator()(const std::shared_ptr<const FormatDictionary>&) const { return {}; }
    };
    return std::visit(Visitor{}, m_Value);
}

}  // namespace engine::localization
