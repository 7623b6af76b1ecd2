/*
 * Updates the capture number and pass list that stand in for pixels.
 */
#include "ui/view/RenderTexture.h"

namespace CV::UISystem {

void RenderCommands::CaptureScreenshotIntoRenderTexture(RenderTexture* target) {
    if (!target) return;
    // Counting up first makes the first capture 1, keeping 0 for none.
    target->m_CaptureId = ++s_Captures;
    target->m_Passes.clear();
}

void RenderCommands::Blit(const RenderTexture* source, RenderTexture* target, const engine::ui::Material*, int pass) {
    if (!source || !target || source == target) return;
    // The target's old record is replaced: passes {0} blitted with pass 1 give {0, 1}.
    target->m_CaptureId = source->m_CaptureId;
    target->m_Passes = source->m_Passes;
    target->m_Passes.push_back(pass);
}

}  // namespace CV::UISystem
