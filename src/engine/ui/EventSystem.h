#pragma once
// Owns the current input module, the selection and the raycast over all raycasters.
#include <memory>
#include <vector>

#include "engine/ui/BaseInput.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

class BaseInputModule;
class BaseRaycaster;

class EventSystem : public UIBehaviour {
public:
    static EventSystem* current();
    static void set_current(EventSystem* es);

    int pixelDragThreshold() const { return m_DragThreshold; }
    void set_pixelDragThreshold(int v) { m_DragThreshold = v; }
    bool sendNavigationEvents() const { return m_SendNavigationEvents; }
    void set_sendNavigationEvents(bool v) { m_SendNavigationEvents = v; }
    bool isFocused() const;

    BaseInputModule* currentInputModule() const;
    // Walks the modules on this object and activates the first supported one that asks to.
    void UpdateModules();

    GameObject* currentSelectedGameObject() const { return m_CurrentSelected.Get(); }
    GameObject* firstSelectedGameObject() const { return m_FirstSelected.Get(); }
    void set_firstSelectedGameObject(GameObject* go) { m_FirstSelected = ObjRef<GameObject>(go); }
    bool alreadySelecting() const { return m_SelectionGuard; }
    void SetSelectedGameObject(GameObject* selected, BaseEventData* pointer = nullptr);

    // Every active raycaster's hits for the pointer, best first.
    void RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& raycastResults);
    static bool RaycastComparer(const RaycastResult& lhs, const RaycastResult& rhs);
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // The input source the modules read; one default source is shared when none is set.
    BaseInput* input() const;
    void set_input(BaseInput* source) { m_Input = source; }
    static BaseInput& defaultInput();

    const char* GetTypeName() const override { return "engine.ui.EventSystem"; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void TickModules();
    void ChangeEventModule(BaseInputModule* module);

    ObjRef<BaseInputModule> m_CurrentInputModule;
    ObjRef<GameObject> m_FirstSelected;
    ObjRef<GameObject> m_CurrentSelected;
    bool m_SelectionGuard = false;
    bool m_SendNavigationEvents = true;
    int m_DragThreshold = 10;
    BaseInput* m_Input = nullptr;
    // The record of selection changes made without one; made on first use.
    std::shared_ptr<BaseEventData> m_DummyData;
    std::vector<ObjRef<BaseRaycaster>> m_RaycasterScratch;
};

}  // namespace engine::ui
