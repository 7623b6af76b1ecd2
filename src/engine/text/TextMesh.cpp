/*
 * Raises one static event for changes to world-space texts: a text that is not active and enabled
 * only sets a flag, and enabling it raises a single event.
 */
#include "engine/text/TextMesh.h"

namespace engine::text {

Event<TextMesh*>& TextMesh::textChanged() {
    static Event<TextMesh*> s_Event;
    return s_Event;
}

void TextMesh::set_color(const Color& c) {
    if (m_Color == c) return;
    m_Color = c;
    InvalidateTextLayout();
}

void TextMesh::OnTextLayoutChanged() {
    if (!isActiveAndEnabled()) {
        m_PendingChange = true;
        return;
    }
    m_PendingChange = false;
    textChanged().Invoke(this);
}

void TextMesh::OnEnable() {
    if (!m_PendingChange) return;
    // Cleared before the event, so a change left pending by a handler is kept.
    m_PendingChange = false;
    textChanged().Invoke(this);
}

}  // namespace engine::text
