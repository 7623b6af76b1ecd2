#pragma once
// Every type bound to one environment, with its members: the bindings' own lookup tables
// and the reflection stand-in that C++ code can query.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine::lua {

enum class TypeKind { Class, Value, Enum };

enum class MemberKind {
    Constructor,
    StaticFunction,
    StaticProperty,
    StaticField,
    Method,
    Property,
    Field,
    Event,
    StaticEvent,
    Operator,
    Constant,
    EnumValue,
};

struct MemberInfo {
    std::string name;
    MemberKind kind;
    bool readable = true;
    bool writable = false;
};

// Owned callables behind the bound functions (closures point at them by lightuserdata).
struct Entry {
    virtual ~Entry() = default;
    std::string name;  // full name used in error texts: "CV.Foo.Bar"
};

struct FunctionEntry;
struct TypeInfo;

struct BaseLink {
    const TypeInfo* base;
    void* (*up)(void*);  // derived pointer -> base pointer
};

// A container shape a binding declares, so inspectors can list the elements: a list gives
// its count through one property and element i (0-based) through a method; a dictionary
// gives two sequences of equal length through the properties `keys` and `values`.
enum class ShapeKind { None, List, Dictionary };
struct ContainerShape {
    ShapeKind kind = ShapeKind::None;
    std::string first;   // list: the count property; dictionary: the keys property
    std::string second;  // list: the element method; dictionary: the values property
};

struct TypeInfo {
    std::string name;
    TypeKind kind = TypeKind::Class;
    std::type_index cppType = typeid(void);
    std::vector<BaseLink> bases;
    std::vector<TypeInfo*> derived;
    // Instances index through a function (properties need the object); types with
    // methods only index their members table directly.
    bool indexFunction = false;
    std::vector<MemberInfo> members;
    ContainerShape shape;
    std::vector<std::unique_ptr<Entry>> entries;
    // Bound functions by place and name, so a second one under a name becomes an overload.
    std::unordered_map<std::string, FunctionEntry*> functions;

    // Registry refs of the Lua side, owned by the state.
    int metatable = -2;
    int instanceMembers = -2;
    int staticMembers = -2;
    int classTable = -2;

    // Converts an object pointer of this type to `target` (a base); null when unrelated.
    void* CastTo(void* object, const TypeInfo* target) const;
    bool IsA(const TypeInfo* target) const;
    const MemberInfo* FindMember(std::string_view member) const;

    template <typename E>
    E* Own(std::unique_ptr<E> entry) {
        E* raw = entry.get();
        entries.push_back(std::move(entry));
        return raw;
    }
};

// A process-wide small index per C++ type, so conversions find their TypeInfo without hashing.
int NextTypeSlot();
template <typename T>
int TypeSlot() {
    static const int s_Slot = NextTypeSlot();
    return s_Slot;
}

class TypeRegistry {
public:
    const TypeInfo* Find(std::string_view fullName) const;
    const TypeInfo* Find(std::type_index type) const;
    std::vector<const TypeInfo*> All() const;

    template <typename T>
    TypeInfo* Of() const {
        int slot = TypeSlot<T>();
        return slot < static_cast<int>(m_BySlot.size()) ? m_BySlot[slot] : nullptr;
    }

    // Creates the record of T; throws when the name or the type is already bound differently.
    TypeInfo* Add(std::string_view fullName, TypeKind kind, std::type_index type, int slot, bool& created);
    void Clear();

private:
    std::vector<std::unique_ptr<TypeInfo>> m_Types;
    std::unordered_map<std::string, TypeInfo*> m_ByName;
    std::unordered_map<std::type_index, TypeInfo*> m_ByType;
    std::vector<TypeInfo*> m_BySlot;
};

}  // namespace engine::lua
