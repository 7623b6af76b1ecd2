/*
 * Lays out map labels from their texts through events. A background sizer watches several texts
 * and offers an event carrying a Vector2, the same payload the widget handler takes, so a widget
 * can follow a resized background. Single plates and icon rows are linked more loosely: the static
 * event in MapNameLister hands over a TextMesh pointer, which is also what the icon row's handler
 * accepts. The signature scroller at the end stands apart, with its own tween and with static
 * state common to its instances.
 */
#pragma once
// Name plates lying flat on the map: backgrounds fitted to their texts, widgets pinned to a
// background's corners, one- and two-row plates with icons, icon rows left of a label, and
// a player marker's transparency. Width runs along local x, height along local z.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/PersistentEvent.h"
#include "engine/core/math/Vector2.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextMesh.h"
#include "render/SpriteAdvancedRenderer.h"

namespace CV::LandMap {

using PlateSprite = CV::SpriteAdvancedRenderer;

// The left and right sides have a top and a bottom anchor but no centre one; only the middle
// column has all three. The numbers are written out, so a new anchor can be added without shifting
// the existing ones.
enum class WidgetAdpativeType { LeftTop = 0, LeftBottom = 1, MidTop = 2, MidCenter = 3, MidBottm = 4, RightTop = 5, RightBottom = 6 };

// Raised with the text of a plate that has just laid itself out.
class MapNameLister {
public:
    // Returned by reference, so raisers and subscribers work on one and the same event. It is
    // static and not tied to a plate: a listener has to compare the text it receives with its own
    // to know whether the layout concerns it.
    static engine::PersistentEvent<engine::text::TextMesh*>& LayoutCompleteLister();
};

class MapAutoAdpativeBgByTexts : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.LandMap.MapAutoAdpativeBgByTexts")
    void OnEnable() override;
    void OnDisable() override;
    void Refresh();

    engine::ObjRef<PlateSprite> m_adaptiveBg;
    std::vector<engine::ObjRef<engine::text::TextMesh>> m_referenceTexts;
    float m_paddingTop = 0.0f, m_paddingBottom = 0.0f, m_paddingLeft = 0.0f, m_paddingRight = 0.0f;
    bool m_adaptVertical = true;
    bool m_adaptHorizontal = true;
    // Passes on a Vector2 by the signature that MapAutoAdpativeWidget::OnBgAdaptiveFinished
    // accepts.
    engine::PersistentEvent<engine::Vector2> OnBgAdaptiveFinished;

private:
    // Ignores which text changed: the background depends on the whole list in m_referenceTexts, so
    // one change calls for a full refresh.
    void OnTextChanged(engine::text::TextMesh*) { Refresh(); }
};

class MapAutoAdpativeWidget : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.LandMap.MapAutoAdpativeWidget")
    void OnBgAdaptiveFinished(const engine::Vector2& bgSize);

    WidgetAdpativeType m_type = WidgetAdpativeType::MidCenter;
    float m_horizontalOffset = 0.0f, m_verticalOffset = 0.0f;
    bool m_stretchVertical = false, m_stretchHorizontal = false;
    float m_strechMultiplier = 0.0f;
};

class MapBothNameAutoAdaptive : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.LandMap.MapBothNameAutoAdaptive")
    void OnEnable() override;
    void OnDisable() override;
    void Layout(bool simple);

    engine::ObjRef<PlateSprite> m_BgRenderer, m_AutoBgRenderer, m_TopIconRenderer, m_BottomIconRenderer;
    engine::ObjRef<engine::text::TextMesh> m_TopText, m_BottomText;
    float m_BgOffsetWidth = 0.5f, m_AutoBgOffsetWidth = 0.0f, m_Interval = 0.0f, m_MinWidth = 0.0f;

private:
    void OnTextChanged(engine::text::TextMesh* text);
    bool m_Listening = false;
};

class MapNameAutoAdaptive : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.LandMap.MapNameAutoAdaptive")
    void OnEnable() override;
    void OnDisable() override;
    // Lays out for the current text and raises the layout event.
    void Relayout();

    // The referenced objects belong to the scene; an ObjRef can come back null from Get once its
    // object is destroyed.
    engine::ObjRef<engine::text::TextMesh> text;
    engine::ObjRef<PlateSprite> rendererBg, rendererIcon;
    float m_BgIncreaseWidth = 0.5f, m_Interval = 0.1f, m_TextOffsetX = 0.0f, m_TextOffsetZ = 0.0f, m_ElementOffset = 0.0f;
    engine::Vector2 m_RightBottomIconMargin;
    engine::ObjRef<engine::GameObject> m_RigthBottomNode;
    bool m_adaptVertical = false;

private:
    void OnTextChanged(engine::text::TextMesh* changed);
    void SimpleLayout();
    void SlicedLayout();
    bool m_Listening = false;
};

class MapNameIconGroup : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.LandMap.MapNameIconGroup")
    void OnEnable() override;
    void OnDisable() override;
    void OnLayoutComplete(engine::text::TextMesh* text);

    bool m_IsToTheLeft = true;
    std::vector<engine::ObjRef<PlateSprite>> m_RendererList;
    engine::ObjRef<PlateSprite> m_LeftFirstRenderer;
    // Identifies the label this row belongs to, and has the same type as the argument of
    // OnLayoutComplete.
    engine::ObjRef<engine::text::TextMesh> m_Text;
    float m_Interval = 0.1f;
};

class MapPlayerAlpha : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.LandMap.MapPlayerAlpha")
    void Awake() override;
    void SetTransparent(float value);

private:
    engine::ObjRef<engine::render::SpriteRenderer> m_Renderer;
};

}  // namespace CV::LandMap

#include "engine/anim/Sequence.h"
#include "engine/render/Material.h"
#include "engine/text/SpriteAsset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMeshUI.h"

namespace CV::LandMap {

// A signature line that scrolls sideways, endlessly, once it is long.
class MapSignatureScroll : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.LandMap.MapSignatureScroll")
    static constexpr int MaxCharLenToScroll = 15;

    void Awake() override;
    void OnDestroy() override;
    void SetSignature(const std::string& text);
    // The pointer is tested first because no tween exists until one has been created; a tween that
    // exists but is no longer active also counts as not scrolling.
    bool Scrolling() const { return m_tween && m_tween->IsActive(); }
    static int ReferenceCount() { return s_ReferenceCount; }
    static engine::text::SpriteAsset* EmojiSpriteAsset() { return s_mapEmojiSpriteAsset.Get(); }

    engine::ObjRef<engine::ui::RectTransform> m_signature;
    engine::ObjRef<engine::text::TextMeshUI> m_txtSignature;
    engine::Vector3 m_midPos;
    // Stored separately from m_midPos, so writing one does not update the other.
    float m_midPosX = 0.0f, m_midPosY = 0.0f, m_midPosZ = 0.0f;
    engine::Vector3 m_scrollBeginPos;

private:
    void StartScroll();
    void StopScroll();

    std::shared_ptr<engine::anim::Sequence> m_tween;
    // Kept per instance, whereas s_ReferenceCount, the emoji material and the sprite asset exist
    // once for all signature lines.
    bool m_Counted = false;
    static inline engine::ObjRef<engine::render::Material> s_emojiMaterial;
    static inline engine::ObjRef<engine::text::SpriteAsset> s_mapEmojiSpriteAsset;
    static inline int s_ReferenceCount = 0;
};

}  // namespace CV::LandMap
