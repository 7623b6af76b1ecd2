#pragma once
// Sends an event to the handlers on an object, or to the first object up the parents
// that handles it. A handler counts when its component is a plain component or an
// enabled behaviour on an active object. A throwing handler is logged; the others still run.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/InterfaceCast.h"

namespace engine::ui {

// How each handler type is called; specialised below for every interface.
template <typename Handler>
struct EventFunctor;

#define ENGINE_UI_EVENT_FUNCTOR(Handler, Method, DataType)                        \
    template <>                                                                  \
    struct EventFunctor<Handler> {                                               \
        static void Call(Handler* h, BaseEventData& data) {                      \
            h->Method(static_cast<DataType&>(data));                             \
        }                                                                        \
    };
ENGINE_UI_EVENT_FUNCTOR(IPointerEnterHandler, OnPointerEnter, PointerEventData)
ENGINE_UI_EVENT_FUNCTOR(IPointerExitHandler, OnPointerExit, PointerEventData)
ENGINE_UI_EVENT_FUNCTOR(IPointerDownHandler, OnPointerDown, PointerEventData)
ENGINE_UI_EVENT_FUNCTOR(IPointerUpHandler, OnPointerUp, PointerEventData)
ENGINE_UI_EVENT_FUNCTOR(IPointerClickHandler, OnPointerClick, PointerEventData)
ENGINE_UI_EVENT_FUNCTOR(IInitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData)
ENGINE_UI_EVENT_FUNCTOR(IBeginDragHandler, OnBeginDrag, PointerEventData)
ENGINE_UI_EVENT_FUNCTOR(IDragHandler, OnDrag, PointerEventData)
ENGINE_UI_EVENT_FUNCTOR(IEndDragHandler, OnEndDrag, PointerEventData)
ENGINE_UI_EVENT_FUNCTOR(IDropHandler, OnDrop, PointerEventData)
ENGINE_UI_EVENT_FUNCTOR(IScrollHandler, OnScroll, PointerEventData)
ENGINE_UI_EVENT_FUNCTOR(IUpdateSelectedHandler, OnUpdateSelected, BaseEventData)
ENGINE_UI_EVENT_FUNCTOR(ISelectHandler, OnSelect, BaseEventData)
ENGINE_UI_EVENT_FUNCTOR(IDeselectHandler, OnDeselect, BaseEventData)
ENGINE_UI_EVENT_FUNCTOR(IMoveHandler, OnMove, AxisEventData)
ENGINE_UI_EVENT_FUNCTOR(ISubmitHandler, OnSubmit, BaseEventData)
ENGINE_UI_EVENT_FUNCTOR(ICancelHandler, OnCancel, BaseEventData)
#undef ENGINE_UI_EVENT_FUNCTOR

class ExecuteEvents {
    // One handler list per nesting depth of Execute, kept for the thread's life.
    struct ScratchList {
        ScratchList() : list(Take()) {}
        ~ScratchList() {
            list.clear();
            --Depth();
        }
        std::vector<ObjRef<Component>>& list;

    private:
        static std::size_t& Depth() {
            thread_local std::size_t s_Depth = 0;
            return s_Depth;
        }
        static std::vector<ObjRef<Component>>& Take() {
            thread_local std::vector<std::unique_ptr<std::vector<ObjRef<Component>>>> s_Lists;
            std::size_t& depth = Depth();
            if (depth == s_Lists.size()) s_Lists.push_back(std::make_unique<std::vector<ObjRef<Component>>>());
            return *s_Lists[depth++];
        }
    };

public:
    template <typename Handler>
    using Functor = void (*)(Handler*, BaseEventData&);

    static bool ShouldSendToComponent(Component* c) {
        if (!c || c->IsDestroying()) return false;
        auto* b = InterfaceCast<Behaviour>(c);
        return !b || b->isActiveAndEnabled();
    }

    template <typename Handler>
    static std::vector<Handler*> GetEventList(GameObject* go) {
        std::vector<Handler*> out;
        if (!go || !go->activeInHierarchy()) return out;
        for (Component* c : go->components()) {
            auto* h = InterfaceCast<Handler>(c);
            if (h && ShouldSendToComponent(c)) out.push_back(h);
        }
        return out;
    }

    template <typename Handler>
    static bool Execute(GameObject* target, BaseEventData& eventData, Functor<Handler> functor = &EventFunctor<Handler>::Call) {
        if (!target) return false;
        // The handlers are taken first (a handler may change the object's components); the
        // lists are reused per nesting depth, since a handler may send events itself.
        ScratchList scratch;
        std::vector<ObjRef<Component>>& handlers = scratch.list;
        if (target->activeInHierarchy())
            for (Component* c : target->components())
                if (InterfaceCast<Handler>(c) && ShouldSendToComponent(c)) handlers.emplace_back(c);
        for (auto& ref : handlers) {
            Component* c = ref.Get();
            if (!c) continue;
            auto* h = InterfaceCast<Handler>(c);
            try {
                functor(h, eventData);
            } catch (const std::exception& e) {
                Debug::LogException(e);
            } catch (...) {
                Debug::LogException(std::string_view("unknown exception in an event handler"));
            }
        }
        return !handlers.empty();
    }

    // The object itself and its parents, nearest first.
    static std::vector<GameObject*> GetEventChain(GameObject* root) {
        std::vector<GameObject*> chain;
        for (Transform* t = root ? root->transform() : nullptr; t; t = t->parent()) chain.push_back(t->gameObject());
        return chain;
    }

    // Sends to the first object up the chain that handles it; returns that object. The
    // parents are walked in place (no chain is built): a level that handles nothing ran no
    // handler, so its parent link is still the one it had.
    template <typename Handler>
    static GameObject* ExecuteHierarchy(GameObject* root, BaseEventData& eventData,
                                        Functor<Handler> functor = &EventFunctor<Handler>::Call) {
        for (Transform* t = root ? root->transform() : nullptr; t; t = t->parent()) {
            GameObject* go = t->gameObject();
            if (Execute<Handler>(go, eventData, functor)) return go;
        }
        return nullptr;
    }

    template <typename Handler>
    static bool CanHandleEvent(GameObject* go) {
        if (!go || !go->activeInHierarchy()) return false;
        for (Component* c : go->components())
            if (InterfaceCast<Handler>(c) && ShouldSendToComponent(c)) return true;
        return false;
    }

    // The first object from go up the parents with a live handler of that type, or null.
    template <typename Handler>
    static GameObject* GetEventHandler(GameObject* root) {
        for (Transform* t = root ? root->transform() : nullptr; t; t = t->parent())
            if (CanHandleEvent<Handler>(t->gameObject())) return t->gameObject();
        return nullptr;
    }
};

}  // namespace engine::ui
