#pragma once
// The root of a UI tree. A root screen-space canvas drives its own rect: the screen size
// divided by the scale factor. The canvas update cycle runs once per frame before
// rendering: root rects, the rebuild registry, then willRenderCanvases.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Player.h"
#include "engine/ui/ICanvasCamera.h"
#include "engine/ui/InterfaceCast.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
public:
    Canvas() = default;

    RenderMode renderMode() const { return m_RenderMode; }
    void set_renderMode(RenderMode value);

    bool isRootCanvas() const;
    // The topmost active canvas above (itself when there is none).
    Canvas* rootCanvas() const;
    // The nearest active canvas above this one, or null.
    Canvas* parentCanvas() const;

    // A nested canvas without override sorting draws with its parent's order and layer.
    int sortingOrder() const;
    void set_sortingOrder(int value) { m_SortingOrder = value; }
    int sortingLayerID() const;
    void set_sortingLayerID(int value) { m_SortingLayerID = value; }
    bool overrideSorting() const { return m_OverrideSorting; }
    void set_overrideSorting(bool value) { m_OverrideSorting = value; }
    // The authored order, whatever the nesting.
    int cachedSortingOrder() const { return m_SortingOrder; }

    // Root canvases own the value; nested ones read the root's.
    float scaleFactor() const;
    void set_scaleFactor(float value);
    float referencePixelsPerUnit() const;
    void set_referencePixelsPerUnit(float value) { m_ReferencePixelsPerUnit = value; }
    bool pixelPerfect() const { return m_PixelPerfect; }
    void set_pixelPerfect(bool value) { m_PixelPerfect = value; }
    float planeDistance() const { return m_PlaneDistance; }
    void set_planeDistance(float value);

    // A component implementing ICanvasCamera, or null.
    Component* worldCameraComponent() const { return m_WorldCamera.Get(); }
    ICanvasCamera* worldCamera() const { return InterfaceCast<ICanvasCamera>(m_WorldCamera.Get()); }
    void set_worldCamera(Component* camera);
    // The camera events on this canvas are seen through (null for an overlay).
    ICanvasCamera* eventCamera() const;

    // Index among root canvases in draw order (overlay canvases by sorting order).
    int renderOrder() const;

    RectTransform* rectTransform() const { return InterfaceCast<RectTransform>(transform()); }

    // Brings the root rect in line with the screen and the scale factor.
    void UpdateRootRect();

    // "before canvases render": run by the update cycle after the rebuilds.
    static inline Event<> willRenderCanvases;
    // Runs the whole cycle now; safe to call from inside it (nesting is bounded).
    static void ForceUpdateCanvases();
    static void SendWillRenderCanvases() { ForceUpdateCanvases(); }
    // Registers the cycle with the current player, once per player.
    static void EnsureUpdateStep();
    static const std::vector<Canvas*>& activeCanvases();

    const char* GetTypeName() const override { return "engine.ui.Canvas"; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

private:
    RenderMode m_RenderMode = RenderMode::ScreenSpaceOverlay;
    int m_SortingOrder = 0;
    int m_SortingLayerID = 0;
    bool m_OverrideSorting = false;
    bool m_PixelPerfect = false;
    float m_ScaleFactor = 1.0f;
    float m_ReferencePixelsPerUnit = 100.0f;
    float m_PlaneDistance = 100.0f;
    ObjRef<Component> m_WorldCamera;
};

}  // namespace engine::ui
