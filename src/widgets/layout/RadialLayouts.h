#pragma once
// Layout groups that place every child (active or not) on a circle around the centre.
#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/math/Math.h"
#include "engine/ui/LayoutGroup.h"

namespace engine::content {
class TemplateResolver;
}

// Children on an arc centred on StartAngle, AngleOffset degrees apart.
class RadialCenterLayout : public engine::ui::LayoutGroup {
public:
    ENGINE_TYPE_NAME("RadialCenterLayout")
    engine::Vector3 Center{0, 0, 0};
    float AngleOffset = 25.0f;
    float StartAngle = 180.0f;
    float Distance = 100.0f;

    void CalculateLayoutInputVertical() override { CalculateRadial(); }
    void SetLayoutHorizontal() override { CalculateRadial(); }
    void SetLayoutVertical() override {}

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override;

private:
    void CalculateRadial();
};

// Children spread evenly over MaxAngle - MinAngle, starting at StartAngle.
class RadialLayout : public engine::ui::LayoutGroup {
public:
    ENGINE_TYPE_NAME("RadialLayout")
    float fDistance = 0.0f;
    float MinAngle = 0.0f;
    float MaxAngle = 0.0f;
    float StartAngle = 0.0f;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalculateRadial(); }
    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {}

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override;

private:
    void CalculateRadial();
};
