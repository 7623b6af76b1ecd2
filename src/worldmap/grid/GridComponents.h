#pragma once
// Scene components that show the city grid: the debug overlay and a tiled area.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"
#include "framework/utility/MonoSingleton.h"

namespace CV::Grid {

enum class DebugGridType { None = 0, CityGrid = 1 };

class DebugGrid : public Common::MonoSingleton<DebugGrid> {
public:
    ENGINE_TYPE_NAME("CV.Grid.DebugGrid")

    void HideGridDebug();
    void ShowGridDebug();
    void ToggleGridVisible();
    void ClearGirdInfo();
    void InitGrid(DebugGridType, float, int, int) {}
    void SetOneGridText(int, int, const std::string&, const engine::Color&) {}

    bool m_Inited = false;
    engine::ObjRef<engine::GameObject> m_Root;
    engine::ObjRef<engine::GameObject> m_LabelRoot;
    engine::ObjRef<engine::GameObject> m_LabelTemplate;
    engine::ObjRef<engine::render::SortingGroup> m_SortingGroup;
    std::vector<engine::ObjRef<engine::Component>> m_Labels;
    engine::ObjRef<engine::GameObject> m_Grid;
    engine::ObjRef<engine::render::MeshRenderer> m_GridRenderer;

    static int s_Id();
    static engine::render::MaterialPropertyBlock& s_Block();

protected:
    void Start() override { HideGridDebug(); }

private:
    void SetVisible(bool visible, int order);
};

class OneAreaGrid : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.Grid.OneAreaGrid")

    // The grid texture repeats once per cell.
    void SetRowsAndClos(int rows, int cols);

    engine::ObjRef<engine::render::MeshRenderer> MeshRenderer;

    static int s_Id();

private:
    engine::render::MaterialPropertyBlock m_Block;
};

// Lets object templates name the two components and fill their fields.
void RegisterGridTypes();

}  // namespace CV::Grid
