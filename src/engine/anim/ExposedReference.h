#pragma once
// A reference an asset makes to a scene object by name: the asset is shared, so the object
// itself lives in the director that plays it (its reference table), under exposedName.
#include <string>

#include "engine/core/Object.h"

namespace engine::anim {

// What a playable asset resolves its exposed references through (the playing director).
class IExposedPropertyTable {
public:
    virtual ~IExposedPropertyTable() = default;
    virtual void SetReferenceValue(const std::string& name, Object* value) = 0;
    // The value under name; valid tells whether the table has an entry for it at all.
    virtual Object* GetReferenceValue(const std::string& name, bool& valid) const = 0;
    virtual void ClearReferenceValue(const std::string& name) = 0;
};

template <typename T>
struct ExposedReference {
    std::string exposedName;
    // Used when the table has no entry under the name.
    ObjRef<T> defaultValue;

    T* Resolve(const IExposedPropertyTable* table) const {
        if (table && !exposedName.empty()) {
            bool valid = false;
            Object* value = table->GetReferenceValue(exposedName, valid);
            if (valid) return dynamic_cast<T*>(value);
        }
        return defaultValue.Get();
    }
};

}  // namespace engine::anim
