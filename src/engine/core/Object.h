#pragma once
// Base of every engine object. Scripts and systems hold ObjRef<T>, never raw pointers:
// a destroyed object resolves to null and its id is never handed out again.
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Object;

// How tools treat an object; the runtime only records the set.
enum class HideFlags : std::uint32_t {
    None = 0,
    HideInHierarchy = 1,
    DontSave = 2,
    HideInInspector = 4,
    NotEditable = 8,
    DontUnloadUnusedAsset = 16,
    HideAndDontSave = 1 | 2 | 8,
};
constexpr HideFlags operator|(HideFlags a, HideFlags b) {
    return static_cast<HideFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr HideFlags operator&(HideFlags a, HideFlags b) {
    return static_cast<HideFlags>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr bool HasFlag(HideFlags set, HideFlags flag) { return (set & flag) == flag && flag != HideFlags::None; }

// Slot table of live objects; a slot's generation changes when its object dies.
class ObjectRegistry {
public:
    struct Handle {
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;
    };
    static Handle Register(Object* object);
    static void Unregister(Handle handle);
    // Inline: every ObjRef read comes through here, many per canvas element and frame.
    static Object* Resolve(Handle handle) {
        if (handle.slot == 0 || handle.slot >= s_Count) return nullptr;
        const Slot& slot = s_Slots[handle.slot];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }
    static std::size_t LiveCount();

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    // A view of the table the registry grows: constant-initialised, so it reads as empty
    // (every handle null) before any object exists, whatever the static start-up order.
    static std::vector<Slot>& Table();
    static inline Slot* s_Slots = nullptr;
    static inline std::uint32_t s_Count = 0;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::int64_t GetInstanceID() const { return m_InstanceId; }
    const std::string& name() const { return m_Name; }
    void set_name(std::string name) { m_Name = std::move(name); }
    HideFlags hideFlags() const { return m_HideFlags; }
    void set_hideFlags(HideFlags flags) { m_HideFlags = flags; }

    // Marked for destruction at the end of the frame (or destroyed already).
    bool IsDestroying() const { return m_Destroying; }

    // Deferred to the end of the frame; a second call does nothing.
    static void Destroy(Object* object);
    // Destroys now (tests, teardown). Safe on null.
    static void DestroyImmediate(Object* object);

    ObjectRegistry::Handle handle() const { return m_Handle; }

    // The first component of class T in the loaded scenes (roots in order, depth first), on an
    // active object unless includeInactive; null when none. Objects being destroyed are skipped.
    template <typename T>
    static T* FindObjectOfType(bool includeInactive = false) {
        return dynamic_cast<T*>(FindObject([](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; }, includeInactive));
    }
    static Object* FindObject(bool (*matches)(const Object*), bool includeInactive);

    // The class's full name ("CV.GameManager"), used by asset and binding registries.
    virtual const char* GetTypeName() const { return "engine.Object"; }

    // Objects live on the heap: created with Create<T> (or by their owner, a scene or a
    // game object) and deleted only through Destroy.
    template <typename T, typename... Args>
    static T* Create(Args&&... args) {
        return new T(std::forward<Args>(args)...);
    }

protected:
    // Tears the object down and frees it; owners override it to unlink first.
    virtual void DestroyInternal() { delete this; }
    void MarkDestroying() { m_Destroying = true; }
    friend class DestroyQueue;

private:
    std::int64_t m_InstanceId;
    ObjectRegistry::Handle m_Handle;
    std::string m_Name;
    HideFlags m_HideFlags = HideFlags::None;
    bool m_Destroying = false;
};

// Weak reference: resolves to the object while it lives, then to null for ever.
template <typename T>
class ObjRef {
public:
    ObjRef() = default;
    ObjRef(std::nullptr_t) {}
    ObjRef(T* object) {
        if (object) m_Handle = static_cast<const Object*>(object)->handle();
    }
    template <typename U>
        requires std::is_base_of_v<T, U>
    ObjRef(const ObjRef<U>& other) : m_Handle(other.handle()) {}

    T* Get() const {
        Object* o = ObjectRegistry::Resolve(m_Handle);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const ObjRef& other) const {
        return m_Handle.slot == other.m_Handle.slot && m_Handle.generation == other.m_Handle.generation;
    }
    void Reset() { m_Handle = {}; }
    ObjectRegistry::Handle handle() const { return m_Handle; }

    // Checked downcast: null when the object is not a U.
    template <typename U>
    ObjRef<U> As() const {
        return ObjRef<U>(dynamic_cast<U*>(Get()));
    }

private:
    ObjectRegistry::Handle m_Handle;
};

}  // namespace engine
