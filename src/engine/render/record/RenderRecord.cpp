/*
 * Writes one JSON object per frame, each on its own line, to a file. Start opens the file and adds
 * an end-of-frame step to the player; that step has FrameLine collect cameras, canvases, shader
 * globals, lights and the rest, then the sections registered by key. A failed write ends the
 * record through Stop. File, player, step and sections share one State, and the sections survive
 * Stop, so they also serve the next Start.
 */
#include "engine/render/record/RenderRecord.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/render/RenderFeatures.h"
#include "engine/render/Volume.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/UpdatableRenderTexture.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ComputeBuffer.h"
#include "engine/render/Light.h"
#include "engine/render/Shader.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine::render {

namespace {
using Json = nlohmann::json;

struct Section {
    std::string key;
    std::function<Json()> fn;
};

// The player is set only between Start and Stop, and the step id has a meaning only while it is.
struct State {
    std::ofstream out;
    bool active = false;
    Player* player = nullptr;
    Player::StepId step = 0;
    std::vector<Section> sections;
};

State& S() {
    static State s_State;
    return s_State;
}

Json Vec(const Vector3& v) { return Json::array({RenderRecord::Number(v.x), RenderRecord::Number(v.y), RenderRecord::Number(v.z)}); }

Json RectJson(const Rect& r) {
    return Json::array({RenderRecord::Number(r.x()), RenderRecord::Number(r.y()), RenderRecord::Number(r.width()),
                        RenderRecord::Number(r.height())});
}

// Climbs from the component to the root, then joins the names in reverse: a Button under Panel
// under Canvas gives "Canvas/Panel/Button". Without a component or game object the path is empty.
std::string PathOf(const Component* c) {
    if (!c || !c->gameObject()) return {};
    std::vector<const std::string*> names;
    for (const Transform* t = c->transform(); t; t = t->parent()) names.push_back(&t->gameObject()->name());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
    }
    return path;
}

const char* KindName(DrawEntry::Kind kind) {
    switch (kind) {
        case DrawEntry::Kind::Renderer: return "Renderer";
        case DrawEntry::Kind::DrawMesh: return "DrawMesh";
        case DrawEntry::Kind::DrawMeshInstanced: return "DrawMeshInstanced";
    }
    return "Renderer";
}

Json DrawJson(const DrawEntry& e) {
    Json d;
    Renderer* r = e.renderer.Get();
    d["path"] = r ? Json(PathOf(r)) : Json(nullptr);
    // A draw without a live renderer has a null path and shows the kind of draw call here instead
    // of a type name.
    d["renderer"] = r ? r->GetTypeName() : KindName(e.kind);
    // The vertex count covers the whole mesh, the index count only the submesh drawn.
    if (Mesh* m = e.mesh.Get())
        d["mesh"] = {{"name", m->name()}, {"vertices", m->vertexCount()}, {"indices", m->GetIndexCount(e.subMesh)}};
    else
        d["mesh"] = nullptr;
    d["subMesh"] = e.subMesh;
    Material* mat = e.material.Get();
    d["material"] = mat ? Json(mat->name()) : Json(nullptr);
    d["shader"] = mat ? Json(mat->shaderName()) : Json(nullptr);
    d["sortingLayer"] = SortingLayer::IDToName(e.sortingLayerID);
    d["sortingOrder"] = e.sortingOrder;
    if (e.group) d["sortingGroup"] = {{"layer", SortingLayer::IDToName(e.groupLayerID)}, {"order", e.groupOrder}};
    d["position"] = Vec(e.matrix.GetPosition());
    if (e.kind == DrawEntry::Kind::DrawMeshInstanced) d["instances"] = e.instanceCount;
    return d;
}

Json CameraJson(Camera& c) {
    Json j;
    j["name"] = c.gameObject() ? c.gameObject()->name() : c.name();
    j["depth"] = RenderRecord::Number(c.depth());
    j["cullingMask"] = c.cullingMask();
    j["pixelRect"] = RectJson(c.pixelRect());
    Json draws = Json::array();
    for (const DrawEntry& e : c.drawList()) draws.push_back(DrawJson(e));
    j["drawList"] = std::move(draws);
    // The member is left out, not written as an empty array, when the camera has no passes.
    if (Json passes = ScriptableRenderer::PassesJson(c); !passes.empty()) j["passes"] = std::move(passes);
    return j;
}

const char* RenderModeName(ui::RenderMode mode) {
    switch (mode) {
        case ui::RenderMode::ScreenSpaceOverlay: return "ScreenSpaceOverlay";
        case ui::RenderMode::ScreenSpaceCamera: return "ScreenSpaceCamera";
        case ui::RenderMode::WorldSpace: return "WorldSpace";
    }
    return "ScreenSpaceOverlay";
}

// The graphic's rect on the screen: its corners through the canvas camera (overlay canvases
// are laid out in screen pixels).
Rect ScreenRect(const ui::Graphic& g, const ui::Canvas& root) {
    auto* rt = dynamic_cast<ui::RectTransform*>(g.transform());
    if (!rt) return {};
    // With no camera, either on an overlay canvas or because none is assigned, the world corners
    // are used as they stand.
    ui::ICanvasCamera* cam = root.renderMode() == ui::RenderMode::ScreenSpaceOverlay ? nullptr : root.worldCamera();
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool first = true;
    for (const Vector3& w : rt->GetWorldCorners()) {
        const Vector3 s = cam ? cam->WorldToScreenPoint(w) : w;
        // The first corner seeds the bounds. Starting from zero would stretch the box to the
        // origin: corners from (100, 50) to (300, 200) must give x 100, y 50, width 200, height
        // 150.
        if (first) {
            x0 = x1 = s.x, y0 = y1 = s.y, first = false;
            continue;
        }
        // The result is an upright box, so a rotated graphic reports the box around its corners,
        // larger than the graphic itself.
        x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Json GraphicJson(const ui::Graphic& g, const ui::Canvas& root) {
    Json j;
    j["path"] = PathOf(&g);
    j["graphic"] = g.GetTypeName();
    const ui::UIMesh& mesh = g.canvasRenderer().mesh();
    j["vertices"] = mesh.vertices.size();
    j["rect"] = RectJson(ScreenRect(g, root));
    const auto* image = dynamic_cast<const ui::Image*>(&g);
    // An active sprite takes precedence; the main texture is named only without one, and with
    // neither both members are absent.
    if (image && image->activeSprite()) {
        j["sprite"] = image->activeSprite()->name();
    } else if (Texture* t = g.mainTexture()) {
        j["texture"] = t->name();
    }
    if (!mesh.vertices.empty()) {
        // The first vertex stands for the whole mesh, so a graphic with differing vertex colours
        // shows just one of them, in bytes 0..255.
        const Color32 c = mesh.vertices.front().color;
        j["color"] = {c.r, c.g, c.b, c.a};
    } else {
        j["color"] = nullptr;
    }
    return j;
}

Json CanvasesJson() {
    std::vector<ui::Canvas*> roots;
    for (ui::Canvas* c : ui::Canvas::activeCanvases())
        if (c->isRootCanvas() && c->isActiveAndEnabled()) roots.push_back(c);
    // Lower sorting orders come first. The stable sort keeps canvases of equal order in the
    // sequence activeCanvases gave, so the output does not shuffle between frames.
    std::stable_sort(roots.begin(), roots.end(), [](const ui::Canvas* a, const ui::Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    Json out = Json::array();
    for (ui::Canvas* c : roots) {
        Json j;
        j["path"] = PathOf(c);
        j["renderMode"] = RenderModeName(c->renderMode());
        // An overlay canvas reports null even if a camera is assigned to it.
        Component* cam = c->renderMode() == ui::RenderMode::ScreenSpaceOverlay ? nullptr : c->worldCameraComponent();
        j["camera"] = cam && cam->gameObject() ? Json(cam->gameObject()->name()) : Json(nullptr);
        j["sortingOrder"] = c->sortingOrder();
        std::vector<const ui::Graphic*> order;
        ui::GraphicRegistry::CollectDrawOrder(c->transform(), order);
        Json graphics = Json::array();
        for (const ui::Graphic* g : order) graphics.push_back(GraphicJson(*g, *c));
        j["graphics"] = std::move(graphics);
        out.push_back(std::move(j));
    }
    return out;
}

Json Vec4(float x, float y, float z, float w) {
    return Json::array({RenderRecord::Number(x), RenderRecord::Number(y), RenderRecord::Number(z), RenderRecord::Number(w)});
}
Json ColorJson(const Color& c) { return Vec4(c.r, c.g, c.b, c.a); }

// Turns a shader global into JSON by its held type; std::visit needs an overload for every type
// the variant can hold, so a new one must be added to Visit as well.
Json GlobalValueJson(const GlobalValue& value) {
    struct Visit {
        Json operator()(float f) const { return RenderRecord::Number(f); }
        Json operator()(int i) const { return i; }
        Json operator()(const Vector4& v) const { return Vec4(v.x, v.y, v.z, v.w); }
        Json operator()(const Color& c) const { return ColorJson(c); }
        // Written as four rows of four numbers, unlike the flat list of 16 that material values
        // use in the updatable textures' events.
        Json operator()(const Matrix4x4& m) const {
            Json rows = Json::array();
            for (int r = 0; r < 4; ++r) {
                const Vector4 row = m.GetRow(r);
                rows.push_back(Vec4(row.x, row.y, row.z, row.w));
            }
            return rows;
        }
        Json operator()(const ObjRef<Texture>& t) const { return t ? Json(t->name()) : Json(nullptr); }
        Json operator()(const std::vector<Vector4>& values) const {
            Json out = Json::array();
            for (const Vector4& v : values) out.push_back(Vec4(v.x, v.y, v.z, v.w));
            return out;
        }
        // Only the buffer's shape is recorded, not its contents.
        Json operator()(const std::shared_ptr<ComputeBuffer>& b) const {
            if (!b) return nullptr;
            return {{"count", b->count()}, {"stride", b->stride()}};
        }
        Json operator()(bool on) const { return on; }
    };
    return std::visit(Visit{}, value);
}

Json GlobalsJson() {
    Json out = Json::array();
    // An array of entries rather than an object keyed by name, so a name that the log holds twice
    // appears twice with both values.
    for (const GlobalWrite& w : Shader::frameLog())
        out.push_back({{"kind", GlobalKindName(w.kind)}, {"name", w.name}, {"value", GlobalValueJson(w.value)}});
    return out;
}

Json KeywordsJson() {
    Json out = Json::array();
    for (const auto& [name, on] : Shader::globalKeywords()) out.push_back({{"name", name}, {"on", on}});
    return out;
}

Json LightsJson() {
    Json out = Json::array();
    for (Light* l : Light::allLights()) {
        // Lights without a game object are skipped since name and rotation come from it; disabled
        // lights stay in, marked by "enabled".
        if (!l->gameObject()) continue;
        out.push_back({{"name", l->gameObject()->name()},
                       {"enabled", l->isActiveAndEnabled()},
                       {"color", ColorJson(l->color())},
                       {"intensity", RenderRecord::Number(l->intensity())},
                       {"euler", Vec(l->transform()->eulerAngles())}});
    }
    return out;
}

void WriteLine() {
    State& s = S();
    // Stop leaves the step registered when its player is no longer the current one; this check
    // keeps such a step from writing.
    if (!s.active) return;
    s.out << RenderRecord::FrameLine().dump() << '\n';
    // Flushing each line hands finished frames to the system at once, and lets the check below
    // notice a write error in the same frame instead of when the buffer fills.
    s.out.flush();
    if (!s.out) {
        Debug::LogError("render record: writing the file failed; the record stops");
        RenderRecord::Stop();
    }
}
}  // namespace

Json RenderRecord::Number(float value) {
    // JSON has no NaN or infinity, so these become null.
    if (!std::isfinite(value)) return nullptr;
    // Whole values are written as integers, 3.0f as 3 and -0.0f as 0. The limit keeps the cast
    // well within the range of long long.
    if (value == std::trunc(value) && std::fabs(value) < 1e15f) return static_cast<long long>(value);
    char buf[32];
    // Gives the shortest text that reads back as the same float. 0.1f becomes "0.1" and then the
    // double 0.1, where plain widening would print 0.10000000149011612. That text is far shorter
    // than the buffer, which leaves room for the terminator.
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    *r.ptr = '\0';
    // The double nearest the shortest decimal prints back as that decimal.
    return std::strtod(buf, nullptr);
}

Json RenderRecord::FrameLine() {
    // The object keeps its keys sorted, so the order of the assignments below does not show in the
    // output.
    Json line;
    line["frame"] = Time::frameCount();
    line["time"] = Time::timeAsDouble();
    Json cameras = Json::array();
    const long long frame = RenderPipeline::lastFrame();
    // Cameras whose draw list dates from another frame than the last rendered one are left out, so
    // no stale draws are recorded.
    for (Camera* c : RenderPipeline::renderedCameras())
        if (c->drawListFrame() == frame) cameras.push_back(CameraJson(*c));
    line["cameras"] = std::move(cameras);
    line["canvases"] = CanvasesJson();
    line["timeScale"] = Number(Time::timeScale());
    line["globals"] = GlobalsJson();
    line["keywords"] = KeywordsJson();
    // Present only when the limit differs from the largest int.
    if (Shader::globalMaximumLOD() != 2147483647) line["shaderMaximumLOD"] = Shader::globalMaximumLOD();
    line["ambient"] = ColorJson(RenderSettings::ambientLight());
    line["fog"] = RenderSettings::fog();
    line["lights"] = LightsJson();
    // Volumes, dispatches and render textures are written only when there are some; a reader must
    // take a missing member as none. Disabled volumes still count and are listed.
    if (!Volume::allVolumes().empty()) {
        Json volumes = Json::array();
        for (const Volume* v : Volume::allVolumes())
            volumes.push_back({{"name", v->gameObject() ? Json(v->gameObject()->name()) : Json()}, {"enabled", v->isActiveAndEnabled()},
                               {"weight", RenderRecord::Number(v->weight())}, {"isGlobal", v->isGlobal},
                               {"priority", RenderRecord::Number(v->priority)}, {"profile", v->profile}});
        line["volumes"] = std::move(volumes);
    }
    if (auto dispatches = ComputeShader::dispatchesThisFrame(); !dispatches.empty()) {
        Json list = Json::array();
        for (const ComputeDispatch& d : dispatches)
            list.push_back({{"shader", d.shader}, {"kernel", d.kernel}, {"groups", {d.x, d.y, d.z}}});
        line["dispatches"] = std::move(list);
    }
    if (Json textures = UpdatableRenderTexture::FrameJson(); !textures.empty()) line["renderTextures"] = std::move(textures);
    // Sections come last, so one whose key equals a built-in member replaces that member. Their
    // functions must not add or remove sections, because that would change the vector during this
    // loop.
    for (const Section& section : S().sections) {
        Json value;
        // When the guarded call answers false the key is left out and the other sections still
        // follow.
        if (Guarded([&] { value = section.fn(); })) line[section.key] = std::move(value);
    }
    return line;
}

bool RenderRecord::Start(const std::filesystem::path& file, Player& player, std::string& error) {
    // Ends any running record first: opening a stream that is already open fails, and the earlier
    // step would remain beside the new one.
    Stop();
    State& s = S();
    // An existing file is emptied. Binary mode keeps each line ending a single '\n' on every
    // platform.
    s.out.open(file, std::ios::binary | std::ios::trunc);
    // On failure the record stays inactive, as Stop left it, and no step is added.
    if (!s.out) {
        error = "cannot open the render record " + file.string();
        return false;
    }
    s.active = true;
    s.player = &player;
    s.step = player.AddStep(PlayerPhase::EndOfFrame, "render record", [] { WriteLine(); });
    return true;
}

void RenderRecord::Stop() {
    State& s = S();
    // The stored player is only compared by address until it proves to be the current one, since
    // it may no longer exist. Without a started record nothing happens here, so Stop can be called
    // at any time.
    if (s.player && Player::Current() == s.player) s.player->RemoveStep(s.step);
    s.player = nullptr;
    if (s.out.is_open()) s.out.close();
    s.active = false;
}

bool RenderRecord::active() { return S().active; }

void RenderRecord::AddSection(std::string key, std::function<Json()> section) {
    // Registering a key again replaces its section and moves it to the end. This must come before
    // the key is moved from in the next statement.
    RemoveSection(key);
    S().sections.push_back({std::move(key), std::move(section)});
}

void RenderRecord::RemoveSection(const std::string& key) {
    std::erase_if(S().sections, [&](const Section& s) { return s.key == key; });
}

}  // namespace engine::render
