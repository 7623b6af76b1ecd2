#pragma once
// Base of every UI component: the callbacks the canvas sends besides the frame loop's.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine::ui {

class RectTransform;

// For components that are not UI behaviours but follow their rect's size (world texts).
class IRectTransformDimensionsListener {
public:
    virtual ~IRectTransformDimensionsListener() = default;
    virtual void OnRectTransformDimensionsChange() = 0;
};

class UIBehaviour : public Behaviour {
public:
    // Active in the hierarchy and enabled.
    virtual bool IsActive() const { return isActiveAndEnabled(); }
    RectTransform* rectTransform() const;

    const char* GetTypeName() const override { return "engine.ui.UIBehaviour"; }

    // Fan-outs used by the canvas machinery.
    static void SendDimensionsChanged(GameObject* go);
    // To the object and everything below it.
    static void SendCanvasGroupChanged(GameObject* root);
    static void SendCanvasHierarchyChanged(GameObject* root);

protected:
    UIBehaviour() = default;
    // The rect's size or position in its own space changed (own properties or a parent's size).
    virtual void OnRectTransformDimensionsChange() {}
    virtual void OnCanvasGroupChanged() {}
    virtual void OnCanvasHierarchyChanged() {}

private:
    friend struct UIBehaviourAccess;
};

}  // namespace engine::ui
