#pragma once
// Render targets and the two operations the mask's blur needs: capturing the screen and
// blitting through a material pass. Nothing is drawn: a texture records what was rendered
// into it (which capture, then the passes applied), which is what tests and tools read.
#include <vector>

#include "engine/ui/Texture2D.h"

namespace CV::UISystem {

class RenderTexture final : public engine::ui::Texture {
public:
    RenderTexture(int width, int height, int depth) : Texture(width, height), m_Depth(depth) {}
    const char* GetTypeName() const override { return "CV.UISystem.RenderTexture"; }

    int depth() const { return m_Depth; }
    // Hidden and never saved: made at run time for one purpose.
    bool transient() const { return m_Transient; }
    void set_transient(bool value) { m_Transient = value; }

    // What the texture holds: the number of the screen capture it started from (0: none) and
    // the material passes applied since, in order.
    int captureId() const { return m_CaptureId; }
    const std::vector<int>& passes() const { return m_Passes; }

private:
    friend class RenderCommands;
    int m_Depth;
    bool m_Transient = false;
    int m_CaptureId = 0;
    std::vector<int> m_Passes;
};

class RenderCommands {
public:
    static void CaptureScreenshotIntoRenderTexture(RenderTexture* target);
    static void Blit(const RenderTexture* source, RenderTexture* target, const engine::ui::Material* material, int pass);
    static int captureCount() { return s_Captures; }

private:
    static inline int s_Captures = 0;
};

}  // namespace CV::UISystem
