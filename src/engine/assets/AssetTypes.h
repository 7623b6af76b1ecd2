#pragma once
// The closed set of classes that assets may name in "$type". Data never chooses a class
// outside it.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

class AssetTypes {
public:
    using Factory = std::function<Object*()>;

    template <typename T, typename Base = void>
    static void Register() {
        const char* base = nullptr;
        if constexpr (!std::is_void_v<Base>) base = Base::kTypeName;
        Add(T::kTypeName, base, [] { return static_cast<Object*>(new T()); }, false);
    }
    // Abstract classes take part in the base chain but cannot be created.
    template <typename T, typename Base = void>
    static void RegisterAbstract() {
        const char* base = nullptr;
        if constexpr (!std::is_void_v<Base>) base = Base::kTypeName;
        Add(T::kTypeName, base, nullptr, true);
    }

    static Object* Create(std::string_view typeName);
    static bool IsKnown(std::string_view typeName);
    // The registered base class's name, or empty.
    static std::string BaseOf(std::string_view typeName);
    // True when typeName is baseName or derives from it.
    static bool DerivesFrom(std::string_view typeName, std::string_view baseName);

    // Class markers: a named flag set on a class and seen by its subclasses.
    static void SetFlag(std::string_view typeName, std::string_view flag, bool value);
    static bool HasFlag(std::string_view typeName, std::string_view flag);

private:
    static void Add(std::string_view name, const char* base, Factory factory, bool abstract);
};

}  // namespace engine
