#pragma once
// Where a line drawn on the screen first crosses the edge of a UI rectangle: one fixed
// rectangle, or the visible graphics under chosen roots. Answers are screen pixels; "not
// found" is the zero vector.
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ICanvasCamera.h"
#include "engine/ui/RectTransform.h"

namespace engine::content {
class TemplateResolver;
}

// One recorded renderer's screen rectangle.
struct RectInfo {
    bool state = false;  // takes part in the answers
    engine::Rect rect;
    engine::Vector3 pos;
};

namespace CV {

class LineIntersectWithFixedRect : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.LineIntersectWithFixedRect")

    engine::Vector2 GetLineIntersectRect(const engine::Vector3& starPos, const engine::Vector3& endPos);
    // Keeps p as the answer when nothing was kept yet (best 0) or it lies nearer to start;
    // true when it did.
    bool ComparisonDistance(const engine::Vector3& p, float& best, const engine::Vector3& start);

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

    engine::ObjRef<engine::ui::RectTransform> FixedRect;

private:
    std::vector<engine::Vector3> m_intersectPosList;
    std::array<engine::Vector3, 4> m_worldCorners{};
    engine::Vector2 m_intersectPos{0, 0};
};

class LineAndRootChildrenIntersect : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.LineAndRootChildrenIntersect")

    engine::Vector2 GetLineIntersectRect(const engine::Vector3& starPos, const engine::Vector3& endPos);
    bool ComparisonDistance(const engine::Vector3& p, float& best, const engine::Vector3& start);
    // The screen rectangle of a UI rectangle seen through UICamera.
    engine::Rect WorldRect(engine::ui::RectTransform* rect) const;

    const std::unordered_map<std::int64_t, RectInfo>& rects() const { return m_Dic; }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

    engine::ObjRef<engine::GameObject> uiRoot;
    std::vector<engine::ObjRef<engine::GameObject>> includeGameObjects;
    std::vector<engine::ObjRef<engine::GameObject>> excludeGameobjects;
    engine::ObjRef<engine::Component> UICamera;
    engine::ObjRef<engine::ui::RectTransform> rootTransform;

protected:
    void Start() override;

private:
    void updateChildrenRect();
    engine::ui::ICanvasCamera* camera() const;

    std::unordered_map<std::int64_t, engine::ObjRef<engine::GameObject>> allExcludeGos;
    std::vector<engine::Vector3> m_intersectPosList;
    std::vector<engine::ui::Graphic*> m_ChildCanvasRenderer;
    std::vector<engine::ui::Graphic*> m_tempRendererList;
    std::unordered_map<std::int64_t, RectInfo> m_Dic;
    // The renderer of each entry, so entries of destroyed renderers can be dropped.
    std::unordered_map<std::int64_t, engine::ObjRef<engine::ui::Graphic>> m_DicOwners;
    std::vector<engine::ui::Graphic*> m_New;
};

}  // namespace CV
