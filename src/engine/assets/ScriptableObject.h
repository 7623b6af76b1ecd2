#pragma once
// Settings assets: data objects read from one JSON object each.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"

// Inside a class: its full name for asset and binding registries.
#define ENGINE_TYPE_NAME(fullName)                                 \
    static constexpr const char* kTypeName = fullName;             \
    const char* GetTypeName() const override { return kTypeName; }

namespace engine {

class ScriptableObject : public Object {
public:
    ENGINE_TYPE_NAME("engine.ScriptableObject")
    // Reads the fields this class serializes; a subclass calls its base first.
    virtual void Deserialize(const nlohmann::json& /*data*/) {}
    // Classes whose assets are large read the asset's text themselves, in one pass, instead of
    // from a parsed tree; they set the class flag kReadsOwnText and override ReadText.
    static constexpr const char* kReadsOwnText = "engine.ScriptableObject.ReadsOwnText";
    // False, with the reason in error, for text the class refuses.
    virtual bool ReadText(std::string_view /*text*/, std::string& error) {
        error = "this class does not read asset text";
        return false;
    }
};

}  // namespace engine
