#pragma once
// Keeps the drawing order of the following elements under one parent: by sorting order,
// then by distance (axis Z) or by a world axis (X, Y). Later siblings draw on top.
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::content {
class TemplateResolver;
class CloneMap;
}  // namespace engine::content

namespace CV::UISystem {

class UIFollow;

class UIFollowSorter : public engine::ui::UIBehaviour {
public:
    ENGINE_TYPE_NAME("CV.UISystem.UIFollowSorter")
    enum class Axis : std::int32_t { X = 0, Y = 1, Z = 2 };

    Axis SortAxis() const { return m_SortAxis; }
    void set_SortAxis(Axis value) { m_SortAxis = value; }

    // Appends the element unless it is listed already; it leaves any other sorter.
    void Register(UIFollow* follow);
    void Unregister(UIFollow* follow);
    // True when `follow` must be drawn before (under) `target`.
    bool NeedSwap(const UIFollow& follow, const UIFollow& target) const;
    void OnCanvasesRender();

    const std::vector<engine::ObjRef<UIFollow>>& Follows() const { return m_Follows; }

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    void CopyFrom(const UIFollowSorter& source, const engine::content::CloneMap& map);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Clear();

    std::vector<engine::ObjRef<UIFollow>> m_Follows;
    Axis m_SortAxis = Axis::Z;
};

}  // namespace CV::UISystem
