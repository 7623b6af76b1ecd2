/*
 * Holds the drawing settings of two canvas graphics, one fed by a sprite and one by a plain
 * texture with a uv rectangle. Inline setters that affect the mesh store the value and mark the
 * vertices dirty, so several changes can be made before OnPopulateMesh has to fill the mesh again.
 * The sprite graphic also answers two other systems: the layout pass asks it for sizes, and the
 * raycaster asks whether a point on it counts as a hit.
 */
#pragma once
// Draws a sprite: simple, nine-sliced, tiled or filled (horizontal and vertical fills).
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/MaskableGraphic.h"
#include "engine/ui/Texture2D.h"

namespace engine::ui {

class Image : public MaskableGraphic, public ILayoutElement, public ICanvasRaycastFilter {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    Sprite* sprite() const { return m_Sprite.Get(); }
    void set_sprite(Sprite* value);
    Sprite* overrideSprite() const { return m_OverrideSprite.Get(); }
    void set_overrideSprite(Sprite* value);
    Sprite* activeSprite() const;

    Type type() const { return m_Type; }
    // Goes through SetProp, so setting the current type again costs no mesh rebuild.
    void set_type(Type v) { SetProp(m_Type, v); }
    bool preserveAspect() const { return m_PreserveAspect; }
    void set_preserveAspect(bool v) { SetProp(m_PreserveAspect, v); }
    // In simple mode, draw the sprite's own (tight) mesh instead of its rectangle.
    bool useSpriteMesh() const { return m_UseSpriteMesh; }
    void set_useSpriteMesh(bool v) { SetProp(m_UseSpriteMesh, v); }
    bool fillCenter() const { return m_FillCenter; }
    void set_fillCenter(bool v) { SetProp(m_FillCenter, v); }
    FillMethod fillMethod() const { return m_FillMethod; }
    // Changing the method resets the origin to 0, so set the method first and the origin after it.
    // With origin 2 stored, a switch from Radial360 to Horizontal leaves origin 0, while setting
    // Radial360 again keeps the 2.
    void set_fillMethod(FillMethod v) {
        if (m_FillMethod == v) return;
        m_FillMethod = v;
        m_FillOrigin = 0;
        SetVerticesDirty();
    }
    // Stays within 0 to 1: a value of 1.5 is stored as 1 and -0.2 as 0. The clamp runs before the
    // comparison in SetProp, so setting 2 on a full image changes nothing and marks nothing dirty.
    float fillAmount() const { return m_FillAmount; }
    // A non-number fills nothing.
    void set_fillAmount(float v) { SetProp(m_FillAmount, v == v ? Mathf::Clamp01(v) : 0.0f); }
    bool fillClockwise() const { return m_FillClockwise; }
    void set_fillClockwise(bool v) { SetProp(m_FillClockwise, v); }
    int fillOrigin() const { return m_FillOrigin; }
    void set_fillOrigin(int v) { SetProp(m_FillOrigin, v); }
    float alphaHitTestMinimumThreshold() const { return m_AlphaHitTestMinimumThreshold; }
    // A plain store without a dirty mark, because the threshold matters to hit tests and not to
    // the mesh.
    void set_alphaHitTestMinimumThreshold(float v) { m_AlphaHitTestMinimumThreshold = v; }
    float pixelsPerUnitMultiplier() const { return m_PixelsPerUnitMultiplier; }
    // The floor of 0.01 keeps zero and negative values from zeroing or flipping
    // multipliedPixelsPerUnit. Unlike SetProp, this marks the vertices dirty even when the stored
    // value stays the same.
    void set_pixelsPerUnitMultiplier(float v) {
        m_PixelsPerUnitMultiplier = Mathf::Max(0.01f, v);
        SetVerticesDirty();
    }

    bool hasBorder() const;
    // Sprite pixels per unit over the canvas' reference pixels per unit.
    float pixelsPerUnit() const;
    // With pixelsPerUnit at 2 and a multiplier of 0.5 the result is 1.
    float multipliedPixelsPerUnit() const { return pixelsPerUnit() * m_PixelsPerUnitMultiplier; }

    Texture* mainTexture() const override;
    void SetNativeSize() override;

    // Empty because no layout size is kept in a field between passes.
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    // The same -1 that LayoutElement holds for a size nobody has set.
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    // Ranks below the 1 that LayoutElement starts with, so authored sizes win over the sprite's.
    int layoutPriority() const override { return 0; }

    // With a threshold above 0 a hit counts only where the sprite's alpha reaches it.
    bool IsRaycastLocationValid(const Vector2& screenPoint, ICanvasCamera* eventCamera) override;

    const char* GetTypeName() const override { return "engine.ui.Image"; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    // Marks only the vertices, not the layout. A NaN never equals itself and would dirty the mesh
    // on each call, which set_fillAmount avoids by storing 0 instead.
    template <typename T>
    void SetProp(T& field, T value) {
        if (field == value) return;
        field = value;
        SetVerticesDirty();
    }
    Vector4 GetDrawingDimensions(bool shouldPreserveAspect) const;
    void PreserveSpriteAspectRatio(Rect& rect, const Vector2& spriteSize) const;
    Vector4 GetAdjustedBorders(Vector4 border, const Rect& adjustedRect) const;
    Vector2 MapCoordinate(Vector2 local, const Rect& rect) const;
    void GenerateSimpleSprite(VertexHelper& vh, bool preserveAspect);
    void GenerateSprite(VertexHelper& vh, bool preserveAspect);
    void GenerateSlicedSprite(VertexHelper& vh);
    void GenerateTiledSprite(VertexHelper& vh);
    void GenerateFilledSprite(VertexHelper& vh, bool preserveAspect);

    ObjRef<Sprite> m_Sprite;
    ObjRef<Sprite> m_OverrideSprite;
    Type m_Type = Type::Simple;
    bool m_PreserveAspect = false;
    bool m_UseSpriteMesh = false;
    bool m_FillCenter = true;
    FillMethod m_FillMethod = FillMethod::Radial360;
    float m_FillAmount = 1.0f;
    bool m_FillClockwise = true;
    int m_FillOrigin = 0;
    float m_AlphaHitTestMinimumThreshold = 0;
    float m_PixelsPerUnitMultiplier = 1.0f;
};

// Draws a texture with a uv rectangle.
class RawImage : public MaskableGraphic {
public:
    Texture* texture() const { return m_Texture.Get(); }
    void set_texture(Texture* value);
    Rect uvRect() const { return m_UVRect; }
    void set_uvRect(const Rect& value);
    Texture* mainTexture() const override;
    void SetNativeSize() override;
    const char* GetTypeName() const override { return "engine.ui.RawImage"; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    ObjRef<Texture> m_Texture;
    // The full unit square, which maps the whole texture once.
    Rect m_UVRect{0, 0, 1, 1};
};

}  // namespace engine::ui
