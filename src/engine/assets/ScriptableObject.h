#pragma once
// Settings assets: data objects read from one JSON object each.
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
};

}  // namespace engine
