/*
 * Runs the UI input loop and owns the selection and the merged raycast. Enabled systems sit in one
 * static list whose front entry is the current one, and Update does nothing for the others. Each
 * tick first updates the active input modules on the object, then picks one, swaps it in if it
 * differs from the last, and lets it process input. Selection changes go out as a deselect event
 * followed by a select event, under a flag that refuses nested changes. RaycastAll gathers hits
 * from the active raycasters and orders them with RaycastComparer.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/ui/BaseInputModule.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/ExecuteEvents.h"

namespace engine::ui {

namespace {
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> s_List;
    return s_List;
}
}  // namespace

BaseInputModule* EventSystem::currentInputModule() const { return m_CurrentInputModule.Get(); }

EventSystem* EventSystem::current() { return Systems().empty() ? nullptr : Systems().front(); }

// Moves es to the front without leaving a second entry: with the list [A, B], passing B gives [B,
// A]. Null leaves the list as it is.
void EventSystem::set_current(EventSystem* es) {
    auto& list = Systems();
    if (!es) return;
    std::erase(list, es);
    list.insert(list.begin(), es);
}

bool EventSystem::isFocused() const { return Application::isFocused(); }

BaseInput& EventSystem::defaultInput() {
    static BaseInput s_Input;
    return s_Input;
}

// The source is a borrowed pointer that is not freed here, so whoever sets it must keep it alive
// or set null again, which brings back the shared default.
BaseInput* EventSystem::input() const { return m_Input ? m_Input : &defaultInput(); }

void EventSystem::OnEnable() { Systems().push_back(this); }

void EventSystem::OnDisable() {
    // The module is deactivated while this system is still listed and still refers to it, so code
    // run by that call can look both up. Erasing afterwards lets the next system in the list
    // become current.
    if (BaseInputModule* m = m_CurrentInputModule.Get()) {
        m->DeactivateModule();
        m_CurrentInputModule.Reset();
    }
    std::erase(Systems(), this);
}

void EventSystem::UpdateModules() {
    // Nothing to keep: the modules are read from the object on each tick.
}

void EventSystem::TickModules() {
    for (BaseInputModule* m : gameObject()->GetComponents<BaseInputModule>())
        if (m->isActiveAndEnabled()) m->UpdateModule();
}

// The old module is shut down before the new one starts, and the member changes last, so
// currentInputModule() still returns the old one during both calls. Null just shuts the old one
// down.
void EventSystem::ChangeEventModule(BaseInputModule* module) {
    if (m_CurrentInputModule.Get() == module) return;
    if (BaseInputModule* old = m_CurrentInputModule.Get()) old->DeactivateModule();
    if (module) module->ActivateModule();
    m_CurrentInputModule = ObjRef<BaseInputModule>(module);
}

void EventSystem::Update() {
    if (current() != this) return;
    TickModules();
    bool changed = false;
    for (BaseInputModule* m : gameObject()->GetComponents<BaseInputModule>()) {
        if (!m->isActiveAndEnabled()) continue;
        // Component order decides between several willing modules: if the second and third both
        // ask, the second wins.
        if (m->IsModuleSupported() && m->ShouldActivateModule()) {
            if (m_CurrentInputModule.Get() != m) ChangeEventModule(m);
            changed = true;
            break;
        }
    }
    if (!changed) {
        // Fall back on the first supported module.
        for (BaseInputModule* m : gameObject()->GetComponents<BaseInputModule>())
            if (m->isActiveAndEnabled() && m->IsModuleSupported()) {
                if (m_CurrentInputModule.Get() != m) ChangeEventModule(m);
                changed = true;
                break;
            }
    }
    // No usable module is left, so the last one is deactivated and nothing is processed this tick.
    if (!changed) ChangeEventModule(nullptr);
    // The input state is committed by the player at the end of the frame, so later
    // readers of this frame see what the modules saw.
    if (BaseInputModule* m = m_CurrentInputModule.Get()) m->Process();
}

// A handler that calls back in here is refused, so the two events of one change cannot interleave
// with another. During OnDeselect the current selection is still the old object; during OnSelect
// it is the new one.
void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData* pointer) {
    if (m_SelectionGuard) {
        Debug::LogError("Attempting to select a game object while already selecting an object.");
        return;
    }
    m_SelectionGuard = true;
    // Clears the flag on every way out, including the early return for an unchanged selection and
    // an exception.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{m_SelectionGuard};
    if (selected == m_CurrentSelected.Get()) return;
    if (!pointer && !m_DummyData) m_DummyData = std::make_shared<BaseEventData>(this);
    // Holds a share of the record until both events are sent, in case a handler drops the last
    // other owner.
    std::shared_ptr<BaseEventData> hold = pointer ? pointer->weak_from_this().lock() : m_DummyData;
    BaseEventData& data = pointer ? *pointer : *m_DummyData;
    // The internal record is reused, so a used mark from an earlier change has to be cleared.
    if (!pointer) data.Reset();
    // Either side may be null, since Execute returns at once without a target.
    ExecuteEvents::Execute<IDeselectHandler>(m_CurrentSelected.Get(), data);
    m_CurrentSelected = ObjRef<GameObject>(selected);
    ExecuteEvents::Execute<ISelectHandler>(m_CurrentSelected.Get(), data);
}

bool EventSystem::RaycastComparer(const RaycastResult& lhs, const RaycastResult& rhs) {
    // True when lhs comes first.
    BaseRaycaster* lm = lhs.module.Get();
    BaseRaycaster* rm = rhs.module.Get();
    // Raycaster priorities matter just for hits from two different raycasters; camera depth is
    // compared when both have a camera, and ties fall through to the next key.
    if (lm != rm && lm && rm) {
        ICanvasCamera* lc = lm->eventCamera();
        ICanvasCamera* rc = rm->eventCamera();
        if (lc && rc && lc->cameraDepth() != rc->cameraDepth()) return lc->cameraDepth() > rc->cameraDepth();
        if (lm->sortOrderPriority() != rm->sortOrderPriority()) return lm->sortOrderPriority() > rm->sortOrderPriority();
        if (lm->renderOrderPriority() != rm->renderOrderPriority())
            return lm->renderOrderPriority() > rm->renderOrderPriority();
    }
    if (lhs.sortingLayer != rhs.sortingLayer) return lhs.sortingLayer > rhs.sortingLayer;
    if (lhs.sortingOrder != rhs.sortingOrder) return lhs.sortingOrder > rhs.sortingOrder;
    // Depths compare only under one root canvas.
    if (lhs.depth != rhs.depth && lm && rm && lm->rootRaycaster() == rm->rootRaycaster()) return lhs.depth > rhs.depth;
    // From here the smaller value wins, unlike the keys above: distance 2 comes before distance 5,
    // and equal distances go to the lower index.
    if (lhs.distance != rhs.distance) return lhs.distance < rhs.distance;
    return lhs.index < rhs.index;
}

void EventSystem::RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& raycastResults) {
    raycastResults.clear();
    // Iterates over a copy, so a raycaster that registers or unregisters another during Raycast
    // does not disturb the loop.
    m_RaycasterScratch.assign(BaseRaycaster::GetRaycasters().begin(), BaseRaycaster::GetRaycasters().end());
    for (auto& ref : m_RaycasterScratch) {
        BaseRaycaster* m = ref.Get();
        if (!m || !m->IsActive()) continue;
        m->Raycast(eventData, raycastResults);
    }
    m_RaycasterScratch.clear();
    // Insertion sort: stable without the temporary buffer of std::stable_sort; hit lists are short.
    for (std::size_t i = 1; i < raycastResults.size(); ++i) {
        RaycastResult item = raycastResults[i];
        std::size_t j = i;
        for (; j > 0 && RaycastComparer(item, raycastResults[j - 1]); --j) raycastResults[j] = raycastResults[j - 1];
        raycastResults[j] = item;
    }
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    BaseInputModule* m = m_CurrentInputModule.Get();
    return m && m->IsPointerOverGameObject(pointerId);
}

}  // namespace engine::ui
