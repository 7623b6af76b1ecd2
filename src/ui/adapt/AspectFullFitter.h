#pragma once
// Switches a rectangle between filling its parent (screens narrower than the settings' ratio)
// and a centred full-height column of the canvas' reference width (wider screens). Every
// enabled fitter follows one static state, set when the screen adapter broadcasts.
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Event.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::content {
class TemplateResolver;
}

namespace CV::UISystem {

// Raised with the state a fitter applied.
using FullStateChangeEvent = engine::Event<bool>;

class AspectFullFitter final : public engine::ui::UIBehaviour, public engine::ui::ILayoutSelfController {
public:
    ENGINE_TYPE_NAME("CV.UISystem.AspectFullFitter")

    static bool IsFull() { return s_IsFull; }
    // Start-up hook: follows the screen adapter from now on (once, however often it is called).
    static void Init();
    static void OnScreenChanged(float ratio);
    // Every enabled fitter, in order of enabling, applies the current state.
    static void InvokeChange();
    static const std::vector<engine::ObjRef<AspectFullFitter>>& AllFitters() { return s_AllFitters; }
    // Forgets the state and the subscription (teardown, tests).
    static void Reset();

    FullStateChangeEvent& StateChangeEvent() { return m_StateChangeEvent; }
    void set_StateChangeEvent(FullStateChangeEvent value) { m_StateChangeEvent = std::move(value); }

    void UpdateRect(bool isFull);
    void SetDirty() { UpdateRect(s_IsFull); }
    // False on the object of a root canvas that is not world-space.
    bool IsComponentValidOnObject() const;
    bool DoesParentExists() const;

    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {}

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

    FullStateChangeEvent m_StateChangeEvent;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnTransformParentChanged() override;

private:
    bool m_DoesParentExist = false;

    static inline bool s_IsFull = false;
    static inline bool s_Subscribed = false;
    static inline std::vector<engine::ObjRef<AspectFullFitter>> s_AllFitters;
};

// Shared by the fitters: a root canvas on the object that is not world-space.
bool HasRootScreenCanvas(const engine::GameObject* go);

}  // namespace CV::UISystem
