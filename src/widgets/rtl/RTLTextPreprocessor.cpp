/*
 * While enabled, sits on the text component of the same object as its preprocessor: the text hands
 * over its raw string, the shaper returns the reordered one, and the direction found goes back to
 * the text. Enabling, disabling, alignment changes and parsing all reach the text through one
 * cached lookup. The shaper's tag names are registered separately, by a hook that runs after the
 * first scene load.
 */
#include "widgets/rtl/RTLTextPreprocessor.h"

#include "engine/core/GameObject.h"
#include "engine/core/StartupHooks.h"
#include "widgets/rtl/RTLSupport.h"

namespace RTLGlyxMesh {

const std::array<std::string_view, 35> RTLTextPreprocessor::s_GLXTags = {
    "align",  "allcaps", "smallcaps", "lowercase", "uppercase", "alpha",       "b",           "i",      "color",
    "cspace", "font",    "font-weight", "gradient", "indent",   "line-height", "line-indent", "link",   "margin",
    "mark",   "mspace",  "nobr",      "noparse",   "page",      "pos",         "rotate",      "s",      "size",
    "space",  "sprite",  "style",     "sub",       "sup",       "u",           "voffset",     "width"};

void RTLTextPreprocessor::InitGLXTags() {
    for (std::string_view tag : s_GLXTags) RTLText::RTLSupport::AddTag(tag);
}

void RTLTextPreprocessor::RegisterStartupHook() {
    // The function-local static is initialised once, so however often this runs, a single hook is
    // added.
    static const bool s_Registered = [] {
        engine::StartupHooks::AfterFirstSceneLoad("RTLTextPreprocessor.InitGLXTags", &RTLTextPreprocessor::InitGLXTags);
        return true;
    }();
    (void)s_Registered;
}

engine::text::TextMeshBase* RTLTextPreprocessor::textComponent() {
    // The raw pointer cannot tell that its text has gone, so it is trusted only while the
    // reference beside it still resolves to a component not being destroyed. Otherwise both are
    // cleared and the object is searched again; the first match wins, and a failed search is
    // repeated at the next call.
    if (m_TextComponent && m_TextObject.Get() && !m_TextObject.Get()->IsDestroying()) return m_TextComponent;
    m_TextComponent = nullptr;
    m_TextObject = nullptr;
    if (engine::GameObject* go = gameObject()) {
        for (auto* c : go->GetComponents<engine::Component>()) {
            if (auto* t = dynamic_cast<engine::text::TextMeshBase*>(c)) {
                m_TextObject = engine::ObjRef<engine::Component>(c);
                m_TextComponent = t;
                break;
            }
        }
    }
    return m_TextComponent;
}

void RTLTextPreprocessor::set_horizontalAlignment(engine::text::HorizontalAlignmentOptions value) {
    if (m_HorizontalAlignment == value) return;
    m_HorizontalAlignment = value;
    if (auto* t = textComponent()) t->SetAllDirty();
}

void RTLTextPreprocessor::OnEnable() {
    auto* t = textComponent();
    if (!t) {
        set_enabled(false);
        return;
    }
    t->set_textPreprocessor(this);
}

void RTLTextPreprocessor::OnDisable() {
    auto* t = textComponent();
    // Another preprocessor installed since stays in place.
    if (!t || t->textPreprocessor() != this) return;
    t->set_textPreprocessor(nullptr);
}

std::string RTLTextPreprocessor::PreprocessText(const std::string& text) {
    if (text.empty()) return text;
    auto* t = textComponent();
    bool isRTL = false;
    // Without a text to ask, tags are treated as rich text.
    std::string shaped = RTLText::RTLSupport::Fix(text, t ? t->richText() : true, isRTL);
    if (t) t->set_isRightToLeftText(isRTL);
    return shaped;
}

}  // namespace RTLGlyxMesh
