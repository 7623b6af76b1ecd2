#pragma once
// A source of raycast hits for the event system; active raycasters register themselves.
#include <vector>

#include "engine/ui/EventData.h"
#include "engine/ui/ICanvasCamera.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

class Graphic;

class BaseRaycaster : public UIBehaviour {
public:
    virtual void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) = 0;
    virtual ICanvasCamera* eventCamera() const = 0;
    // Overlay canvases order against each other by these; others give the lowest value.
    virtual int sortOrderPriority() const;
    virtual int renderOrderPriority() const;
    // The raycaster of the root canvas (depths compare only under one root).
    virtual BaseRaycaster* rootRaycaster() const;

    static const std::vector<BaseRaycaster*>& GetRaycasters();

    const char* GetTypeName() const override { return "engine.ui.BaseRaycaster"; }

protected:
    BaseRaycaster() = default;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override { m_RootRaycaster.Reset(); }
    void OnCanvasHierarchyChanged() override { m_RootRaycaster.Reset(); }

private:
    mutable ObjRef<BaseRaycaster> m_RootRaycaster;
};

class Canvas;

// Hits the graphics of its canvas under a screen point, honouring raycast targets,
// canvas groups and the raycast filters on and above each graphic.
class GraphicRaycaster : public BaseRaycaster {
public:
    bool ignoreReversedGraphics() const { return m_IgnoreReversedGraphics; }
    void set_ignoreReversedGraphics(bool v) { m_IgnoreReversedGraphics = v; }

    void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;
    ICanvasCamera* eventCamera() const override;
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;

    Canvas* canvas() const;

    const char* GetTypeName() const override { return "engine.ui.GraphicRaycaster"; }

private:
    bool m_IgnoreReversedGraphics = true;
    mutable ObjRef<Canvas> m_Canvas;
    // Reused by every raycast, so a steady stream of pointers allocates nothing.
    struct Hit {
        Graphic* graphic;
        int depth;
    };
    std::vector<const Graphic*> m_Order;
    std::vector<std::pair<const Graphic*, int>> m_DepthOf;
    std::vector<Graphic*> m_Candidates;
    std::vector<Hit> m_Hits;
};

}  // namespace engine::ui
