/*
 * Declares a graphic base class, the thick line renderer built on it, and two curve classes that
 * hold their own points and know nothing of the canvas. Setters on the graphics generally store a
 * value and call SetAllDirty, so a change reaches the mesh through a later rebuild rather than at
 * once. OnPopulateMesh is the entry point for that rebuild, and the private helpers work on plain
 * quads, with corner positions and texture coordinates kept apart until vertices are added. The
 * base leaves texture coordinates and native resolution to virtual hooks that the line renderer
 * overrides.
 */
#pragma once
// A thick polyline drawn on the UI canvas: one quad per segment, miter or bevel joins,
// optional square caps, Bezier or hanging-cable curves, textured from a sprite.
#include <array>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/MaskableGraphic.h"
#include "engine/ui/VertexHelper.h"

namespace engine::content {
class TemplateResolver;
}

namespace CV::UISystem {

using engine::Vector2;

enum class SegmentType : std::int32_t { Start = 0, Middle = 1, End = 2, Full = 3 };
enum class JoinType : std::int32_t { None = 0, Bevel = 1, Miter = 2 };
enum class BezierType : std::int32_t { None = 0, Quick = 1, Basic = 2, Improved = 3, Catenary = 4 };
enum class ResolutionMode : std::int32_t { None = 0, PerSegment = 1, PerLine = 2 };

// Combines three roles in one object: drawing, reporting a size to layout, and deciding whether a
// screen point hits. The sprite choice in activeSprite() and the resolution settings are shared
// state for derived classes.
class UIPrimitiveBase : public engine::ui::MaskableGraphic,
                        public engine::ui::ILayoutElement,
                        public engine::ui::ICanvasRaycastFilter {
public:
    engine::render::Sprite* sprite() const { return m_Sprite.Get(); }
    void set_sprite(engine::render::Sprite* value);
    // Returns the sprite in effect, so with no override set it gives the base sprite, not null. It
    // can't be used to test whether an override exists.
    engine::render::Sprite* overrideSprite() const { return activeSprite(); }
    void set_overrideSprite(engine::render::Sprite* value);
    // The override wins while it resolves to an object; once it is cleared, the base sprite shows
    // again without being set anew.
    engine::render::Sprite* activeSprite() const { return m_OverrideSprite.Get() ? m_OverrideSprite.Get() : m_Sprite.Get(); }
    float eventAlphaThreshold() const { return m_EventAlphaThreshold; }
    void set_eventAlphaThreshold(float v) { m_EventAlphaThreshold = v; }
    ResolutionMode ImproveResolution() const { return m_improveResolution; }
    void set_ImproveResolution(ResolutionMode v) { m_improveResolution = v; SetAllDirty(); }
    float Resolution() const { return m_Resolution; }
    void set_Resolution(float v) { m_Resolution = v; SetAllDirty(); }
    bool UseNativeSize() const { return m_useNativeSize; }
    void set_UseNativeSize(bool v) { m_useNativeSize = v; SetAllDirty(); }

    float pixelsPerUnit() const;
    engine::render::Texture* mainTexture() const override;
    bool hasBorder() const;
    engine::render::Material* material() const override;
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }
    float preferredWidth() const override;
    float preferredHeight() const override;
    float flexibleWidth() const override { return -1; }
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }
    bool IsRaycastLocationValid(const Vector2& screenPoint, engine::ui::ICanvasCamera* eventCamera) override;
    static engine::Vector4 GetAdjustedBorders(engine::Vector4 border, const engine::Rect& rect);

protected:
    // Does nothing here, so a derived graphic without its own texture layout need not override it.
    virtual void GeneratedUVs() {}
    virtual void ResolutionToNativeSize(float) {}
    // Returns a mutable reference, not a copy, so a caller that edits the result edits the storage
    // behind it.
    std::vector<Vector2>& IncreaseResolution(const std::vector<Vector2>& points);

    // The default material for sprites whose alpha lives in a separate texture.
    static engine::render::Material* s_ETC1DefaultUI;
    std::vector<Vector2> outputList;
    engine::ObjRef<engine::render::Sprite> m_Sprite;
    engine::ObjRef<engine::render::Sprite> m_OverrideSprite;
    float m_EventAlphaThreshold = 1;
    ResolutionMode m_improveResolution = ResolutionMode::None;
    float m_Resolution = 0;
    bool m_useNativeSize = false;
};

class UILineRenderer : public UIPrimitiveBase {
public:
    ENGINE_TYPE_NAME("CV.UISystem.UILineRenderer")

    static constexpr int kMaxVertices = 64000;
    static constexpr float MIN_BEVEL_NICE_JOIN = 0.5235988f;

    // These settings are public fields as well as properties. Writing this one directly changes
    // the value but does not call SetAllDirty, which set_LineThickness does.
    float lineThickness = 2;
    bool relativeSize = false;
    bool lineList = false;
    bool lineCaps = false;
    int bezierSegmentsPerCurve = 10;
    JoinType LineJoins = JoinType::Bevel;
    BezierType BezierMode = BezierType::None;
    bool drivenExternally = false;

    float LineThickness() const { return lineThickness; }
    void set_LineThickness(float v) { lineThickness = v; SetAllDirty(); }
    bool RelativeSize() const { return relativeSize; }
    void set_RelativeSize(bool v) { relativeSize = v; SetAllDirty(); }
    bool LineList() const { return lineList; }
    void set_LineList(bool v) { lineList = v; SetAllDirty(); }
    bool LineCaps() const { return lineCaps; }
    void set_LineCaps(bool v) { lineCaps = v; SetAllDirty(); }
    int BezierSegmentsPerCurve() const { return bezierSegmentsPerCurve; }
    void set_BezierSegmentsPerCurve(int v) { bezierSegmentsPerCurve = v; }
    const std::vector<Vector2>& Points() const { return m_points; }
    void set_Points(const std::vector<Vector2>& value);
    const std::vector<std::vector<Vector2>>& Segments() const { return m_segments; }
    // Copies the whole nested list, so later edits to the caller's vectors have no effect until
    // they are set again.
    void set_Segments(const std::vector<std::vector<Vector2>>& value) { m_segments = value; SetAllDirty(); }

    int GetSegmentPointCount() const;
    // 1-based index; throws std::out_of_range outside the stored points.
    Vector2 GetPosition(int index, int segmentIndex = 0) const;
    Vector2 GetPositionBySegment(int index, int segment) const;
    static Vector2 GetClosestPoint(Vector2 p1, Vector2 p2, Vector2 p3);

    void OnEnable() override;

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnPopulateMesh(engine::ui::VertexHelper& vh) override;
    void GeneratedUVs() override;
    void ResolutionToNativeSize(float distance) override;

private:
    // Corner positions and the texture set of one quad; vertices are made when it is added.
    struct Quad {
        Vector2 p[4];
        // Borrowed, not owned: copying a Quad copies only this pointer, so the array behind it
        // must outlive every copy.
        const Vector2* uvs;
    };
    void PopulateMesh(engine::ui::VertexHelper& vh, const std::vector<Vector2>& source);
    Quad CreateLineSegment(Vector2 start, Vector2 end, SegmentType type) const;
    bool CreateLineCap(Vector2 start, Vector2 end, SegmentType type, Quad& out) const;
    // Takes the whole list by mutable reference, which lets it move corners of both neighbours
    // before they are turned into vertices, and the vertex helper, which lets it add geometry of
    // its own. Since next is passed separately instead of assumed to be i + 1, the last quad can
    // also be paired with the first.
    void GenerateLineJoin(std::vector<Quad>& segs, std::size_t i, std::size_t next, engine::ui::VertexHelper& vh) const;
    // Vertices a build from these points will need, before building.
    double PredictVertexCount(const std::vector<Vector2>& points) const;
    // Works in double so that a huge point count gives a large number to compare, where an int
    // product could overflow.
    double VerticesForPoints(double pointCount, bool closed) const;
    static void LogTooManyVertices(double count);
    // The corner array is checked by the compiler to hold exactly four entries; uvs is a bare
    // pointer, so its length is up to the caller.
    void SetVbo(engine::ui::VertexHelper& vh, const Vector2 (&vertices)[4], const Vector2* uvs) const;

    std::vector<Vector2> m_points;
    std::vector<std::vector<Vector2>> m_segments;
    // Reused between rebuilds.
    std::vector<Vector2> m_work;
    std::vector<Quad> m_quads;
    // One set per SegmentType value, with one coordinate for each of the four corners of a Quad.
    Vector2 m_startUvs[4], m_middleUvs[4], m_endUvs[4], m_fullUvs[4];
};

// Starts empty with a curve count of 0, so SetControlPoints has to come before any sampling. The
// sampling methods are const and return new lists, leaving the control points as they were.
class BezierPath {
public:
    int SegmentsPerCurve = 10;
    static constexpr float MINIMUM_SQR_DISTANCE = 0.01f;
    static constexpr float DIVISION_THRESHOLD = -0.99f;

    void SetControlPoints(const std::vector<Vector2>& points);
    const std::vector<Vector2>& GetControlPoints() const { return controlPoints; }
    Vector2 CalculateBezierPoint(int curve, float t) const;
    std::vector<Vector2> GetDrawingPoints0() const;
    std::vector<Vector2> GetDrawingPoints1() const;
    std::vector<Vector2> GetDrawingPoints2() const;
    int curveCount() const { return m_curveCount; }

private:
    std::vector<Vector2> FindDrawingPoints(int curve) const;
    int FindDrawingPoints(int curve, float t0, float t1, std::vector<Vector2>& points, int insertion) const;
    std::vector<Vector2> controlPoints;
    int m_curveCount = 0;
};

class CableCurve {
public:
    // Without arguments the cable hangs between two ends at equal height, one unit apart.
    CableCurve() : m_start(0, 1), m_end(1, 1) {}
    CableCurve(Vector2 start, Vector2 end) : m_start(start), m_end(end) {}
    float slack() const { return m_slack; }
    void set_slack(float v);
    int steps() const { return m_steps; }
    void set_steps(int v);
    // Not const, unlike an ordinary getter, because the point list is cached state that may have
    // to be rebuilt here.
    const std::vector<Vector2>& Points();
    Vector2 midPoint();

private:
    Vector2 m_start, m_end;
    float m_slack = 0.5f;
    int m_steps = 20;
    // Starts true because a new curve has no points yet.
    bool m_regen = true;
    std::vector<Vector2> points;
};

}  // namespace CV::UISystem
