/*
 * Places the rect children of a layout group on a circle by writing their local positions. Both
 * groups clear the tracker, collect the children, turn each index into an angle and hand it to
 * Place, which records the driven properties and positions the child. They differ in the angle:
 * one spreads to both sides of StartAngle, the other steps away from it.
 */
#include "widgets/layout/RadialLayouts.h"

#include <cmath>
#include <numbers>

#include "engine/assets/Serialized.h"
#include "engine/ui/RectTransform.h"

using engine::ui::DrivenTransformProperties;
using engine::ui::RectTransform;

namespace {

constexpr DrivenTransformProperties kDriven =
    DrivenTransformProperties::AnchoredPosition | DrivenTransformProperties::Anchors | DrivenTransformProperties::Pivot;

// Angles run from the positive x axis towards positive y: radius 100 at 180 degrees puts the child
// 100 to the left of center.
void Place(engine::Object* driver, engine::ui::DrivenRectTransformTracker& tracker, RectTransform* child,
           const engine::Vector3& center, float radius, float degrees) {
    const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
    tracker.Add(driver, child, kDriven);
    child->set_pivot({0.5f, 0.5f});
    child->set_anchorMin({0.5f, 0.5f});
    child->set_anchorMax({0.5f, 0.5f});
    // Written last, so that the pivot and anchor changes above cannot move the child off its spot.
    child->set_localPosition(center + engine::Vector3(std::cos(rad), std::sin(rad), 0.0f) * radius);
}

// Every rect child, inactive ones too.
std::vector<RectTransform*> AllChildren(engine::Transform* t) {
    std::vector<RectTransform*> out;
    for (int i = 0; i < t->childCount(); ++i)
        if (auto* rt = dynamic_cast<RectTransform*>(t->GetChild(i))) out.push_back(rt);
    return out;
}

}  // namespace

void RadialCenterLayout::OnEnable() {
    LayoutGroup::OnEnable();
    CalculateRadial();
}

void RadialCenterLayout::CalculateRadial() {
    m_Tracker.Clear();
    const std::vector<RectTransform*> children = AllChildren(transform());
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    // The middle index, (n - 1) / 2. With StartAngle 180 and AngleOffset 25, three children get c
    // = 1 and angles 155, 180 and 205; four get c = 1.5 and start at 142.5.
    const float c = n % 2 == 1 ? static_cast<float>(n / 2) : static_cast<float>(n / 2) - 0.5f;
    for (int i = 0; i < n; ++i)
        Place(this, m_Tracker, children[i], Center, Distance, StartAngle + (static_cast<float>(i) - c) * AngleOffset);
}

void RadialCenterLayout::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    using engine::serialized::Read;
    Read(data, "Center", Center);
    Read(data, "AngleOffset", AngleOffset);
    Read(data, "StartAngle", StartAngle);
    Read(data, "Distance", Distance);
}

void RadialLayout::OnEnable() {
    LayoutGroup::OnEnable();
    CalculateRadial();
}

void RadialLayout::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalculateRadial();
}

void RadialLayout::CalculateRadial() {
    m_Tracker.Clear();
    const std::vector<RectTransform*> children = AllChildren(transform());
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    // Dividing by n, not n - 1, keeps the last child off the first on a full turn: 0 to 360 with
    // four children gives 0, 90, 180 and 270 from StartAngle. MinAngle and MaxAngle matter only
    // through their difference.
    const float step = (MaxAngle - MinAngle) / static_cast<float>(n);
    for (int i = 0; i < n; ++i)
        Place(this, m_Tracker, children[i], {0, 0, 0}, fDistance, StartAngle + static_cast<float>(i) * step);
}

void RadialLayout::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    using engine::serialized::Read;
    Read(data, "fDistance", fDistance);
    Read(data, "MinAngle", MinAngle);
    Read(data, "MaxAngle", MaxAngle);
    Read(data, "StartAngle", StartAngle);
}
