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
            instance.reset(new T());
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
    static inline std::unique_ptr<T> instance;
};

}  // namespace CV::Common
