/*
 * Holds one engine reference per T, set by the first component to wake and cleared when that same
 * component is destroyed.
 */
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"

namespace CV::Common {

// A scene component registered as the one instance of T when it is created.
template <typename T>
class MonoSingleton : public engine::Behaviour {
public:
    static T* instance() { return s_Instance.Get(); }
    static bool initialized() { return s_Instance.Get() != nullptr; }

protected:
    void Awake() override {
        if (initialized()) {
            engine::Debug::LogFormat(engine::LogType::Error, "Trying to instantiate a second instance of singleton class {0}",
                                     GetTypeName());
            // The later component stays unregistered, so instance() goes on returning the first
            // one.
            return;
        }
        s_Instance = static_cast<T*>(this);
    }
    void OnDestroy() override {
        // A refused duplicate ends here too; the comparison keeps its destruction from clearing
        // the registered instance.
        if (s_Instance.Get() == static_cast<T*>(this)) s_Instance.Reset();
    }

private:
    static inline engine::ObjRef<T> s_Instance;
};

}  // namespace CV::Common
