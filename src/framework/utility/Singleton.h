#pragma once
// Base of plain singletons. T derives from Singleton<T>; a T with a private
// constructor befriends Singleton<T>.
#include <memory>

namespace CV::Common {

template <typename T>
class Singleton {
public:
    virtual ~Singleton() = default;

    // Creates, stores and then initialises the instance on first use, so an Initialize
    // that reaches Instance() again finds the stored object.
    static T& Instance() {
        if (!instance) {
            instance = std::shared_ptr<T>(new T());
            instance->Initialize();
        }
        return *instance;
    }
    static bool initialized() { return instance != nullptr; }
    // Clears and forgets the instance; the next Instance() builds a new one.
    static void UnInitialize() {
        if (!instance) return;
        instance->Clear();
        instance.reset();
    }

    virtual void Initialize() {}
    virtual void Clear() = 0;

protected:
    Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    // Shared, so a T that derives enable_shared_from_this can hand itself to the scripts.
    static inline std::shared_ptr<T> instance;
};

}  // namespace CV::Common
