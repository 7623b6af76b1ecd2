/*
 * Keeps a list of the enabled components in the order they were enabled and points the current
 * input module at the last one's object.
 */
#include "camera/input/InputModuleFallback.h"

#include <algorithm>

#include "camera/input/StandaloneFallbackInputModule.h"

namespace CV {

void InputModuleFallback::SetFallbackTarget(engine::GameObject* target) {
    engine::ui::EventSystem* es = engine::ui::EventSystem::current();
    if (!es) return;
    if (auto* module = dynamic_cast<StandaloneFallbackInputModule*>(es->currentInputModule())) module->set_FallbackTarget(target);
}

void InputModuleFallback::OnEnable() {
    UIBehaviour::OnEnable();
    s_Modules.push_back(this);
    SetFallbackTarget(gameObject());
}

void InputModuleFallback::OnDisable() {
    // Erased by value, as components may leave in any order: with A, B, C enabled, disabling B
    // leaves C the target.
    std::erase(s_Modules, this);
    SetFallbackTarget(s_Modules.empty() ? nullptr : s_Modules.back()->gameObject());
    UIBehaviour::OnDisable();
}

}  // namespace CV
