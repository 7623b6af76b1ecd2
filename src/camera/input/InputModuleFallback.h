#pragma once
// Names its object as the fallback receiver of the scene's pointer-input module: events that
// no object under the pointer handles go there. The most recently enabled one counts.
#include <vector>

#include "engine/ui/UIBehaviour.h"

namespace engine {
class GameObject;
}

namespace CV {

class InputModuleFallback : public engine::ui::UIBehaviour {
public:
    const char* GetTypeName() const override { return "CV.InputModuleFallback"; }
    // Sets the fallback of the current event system's module when it is the fallback module.
    static void SetFallbackTarget(engine::GameObject* target);
    static const std::vector<InputModuleFallback*>& Modules() { return s_Modules; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<InputModuleFallback*> s_Modules;
};

}  // namespace CV
