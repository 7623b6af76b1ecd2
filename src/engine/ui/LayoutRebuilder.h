#pragma once
// A queued layout rebuild of one layout root (the topmost rect whose parents carry
// active layout groups).
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class LayoutRebuilder final : public ICanvasElement {
public:
    // Walks up to the topmost rect whose parent carries an active layout group and queues it.
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Runs the whole pass on the subtree now.
    static void ForceRebuildLayoutImmediate(RectTransform* layoutRoot);

    void Rebuild(CanvasUpdate executing) override;
    Transform* canvasElementTransform() const override { return m_ToRebuild.Get(); }
    void LayoutComplete() override;
    bool IsDestroyed() const override { return !m_ToRebuild; }
    Object* canvasElementOwner() const override { return nullptr; }
    const void* canvasElementIdentity() const override;

    RectTransform* root() const { return m_ToRebuild.Get(); }

    LayoutRebuilder() = default;

private:
    static void MarkLayoutRootForRebuild(RectTransform* controller);
    static bool ValidController(RectTransform* layoutRoot);
    void Initialize(RectTransform* controller);

    ObjRef<RectTransform> m_ToRebuild;
    const void* m_Key = nullptr;
};

}  // namespace engine::ui
