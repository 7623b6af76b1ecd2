#pragma once
// Shaders by name. Nothing is compiled: a shader is its name and the properties it declares.
// Known names are the built-in ones ("Sprites/Default", "UI/Default", ...) and those that
// systems register; an unknown name finds none.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/math/Math.h"
#include "engine/render/Texture.h"

namespace engine::render {

class ComputeBuffer;

// What kind of global a frame-log entry wrote; Keyword entries switch a global keyword.
enum class GlobalKind { Float, Int, Vector, Color, Matrix, Texture, VectorArray, Buffer, Keyword };
const char* GlobalKindName(GlobalKind kind);

using GlobalValue = std::variant<float, int, Vector4, Color, Matrix4x4, ObjRef<Texture>, std::vector<Vector4>,
                                 std::shared_ptr<ComputeBuffer>, bool>;

// One write of the frame log: the value as written (a keyword entry holds on or off).
struct GlobalWrite {
    GlobalKind kind;
    std::string name;
    GlobalValue value;
};

class Shader : public Object {
public:
    static constexpr const char* kDefaultSprite = "Sprites/Default";
    static constexpr const char* kDefaultUI = "UI/Default";
    // What the default canvas material draws with until content picks another shader.
    static constexpr const char* kBuiltinUI = "Hidden/UI/Builtin";

    // The shader of that name, or null for an unknown name.
    static Shader* Find(const std::string& name);
    // Makes a name known, with the properties its shader declares.
    static void Register(const std::string& name, std::vector<std::string> properties = {});
    // The platform has exactly these shaders (a test stands in for another platform);
    // ResetKnownShaders goes back to the built-in and registered ones.
    static void SetKnownShaders(const std::vector<std::string>& names);
    static void ResetKnownShaders();

    // One id per property name for the whole run.
    static int PropertyToID(const std::string& name);
    // The name of an id, or empty for an id never handed out.
    static std::string IdToName(int id);

    // Global values every shader sees, by name or id. A value stays until it is rewritten; a
    // getter of a value never set (or set as another kind) answers the kind's zero (floats and
    // ints read across, like the shader reads them; an unset matrix reads as identity).
    // Main thread only.
    static void SetGlobalFloat(int id, float value);
    static void SetGlobalInt(int id, int value);
    static void SetGlobalVector(int id, const Vector4& value);
    static void SetGlobalColor(int id, const Color& value);
    static void SetGlobalMatrix(int id, const Matrix4x4& value);
    // A 2D texture, a cubemap or none.
    static void SetGlobalTexture(int id, Texture* value);
    static void SetGlobalVectorArray(int id, std::vector<Vector4> values);
    // The buffer is held until the global is rewritten; null clears it.
    static void SetGlobalBuffer(int id, std::shared_ptr<ComputeBuffer> buffer);
    static void SetGlobalFloat(const std::string& name, float value) { SetGlobalFloat(PropertyToID(name), value); }
    static void SetGlobalInt(const std::string& name, int value) { SetGlobalInt(PropertyToID(name), value); }
    static void SetGlobalVector(const std::string& name, const Vector4& value) { SetGlobalVector(PropertyToID(name), value); }
    static void SetGlobalColor(const std::string& name, const Color& value) { SetGlobalColor(PropertyToID(name), value); }
    static void SetGlobalMatrix(const std::string& name, const Matrix4x4& value) { SetGlobalMatrix(PropertyToID(name), value); }
    static void SetGlobalTexture(const std::string& name, Texture* value) { SetGlobalTexture(PropertyToID(name), value); }
    static void SetGlobalVectorArray(const std::string& name, std::vector<Vector4> values) {
        SetGlobalVectorArray(PropertyToID(name), std::move(values));
    }
    static void SetGlobalBuffer(const std::string& name, std::shared_ptr<ComputeBuffer> buffer) {
        SetGlobalBuffer(PropertyToID(name), std::move(buffer));
    }

    static float GetGlobalFloat(int id);
    static int GetGlobalInt(int id);
    static Vector4 GetGlobalVector(int id);
    static Color GetGlobalColor(int id);
    static Matrix4x4 GetGlobalMatrix(int id);
    static Texture* GetGlobalTexture(int id);
    static std::vector<Vector4> GetGlobalVectorArray(int id);
    static std::shared_ptr<ComputeBuffer> GetGlobalBuffer(int id);
    static float GetGlobalFloat(const std::string& name) { return GetGlobalFloat(PropertyToID(name)); }
    static int GetGlobalInt(const std::string& name) { return GetGlobalInt(PropertyToID(name)); }
    static Vector4 GetGlobalVector(const std::string& name) { return GetGlobalVector(PropertyToID(name)); }
    static Color GetGlobalColor(const std::string& name) { return GetGlobalColor(PropertyToID(name)); }
    static Matrix4x4 GetGlobalMatrix(const std::string& name) { return GetGlobalMatrix(PropertyToID(name)); }
    static Texture* GetGlobalTexture(const std::string& name) { return GetGlobalTexture(PropertyToID(name)); }
    static std::vector<Vector4> GetGlobalVectorArray(const std::string& name) { return GetGlobalVectorArray(PropertyToID(name)); }
    static std::shared_ptr<ComputeBuffer> GetGlobalBuffer(const std::string& name) { return GetGlobalBuffer(PropertyToID(name)); }
    // True once a value of any kind was set under the name.
    static bool HasGlobal(const std::string& name);

    static void EnableKeyword(const std::string& keyword);
    static void DisableKeyword(const std::string& keyword);
    static bool IsKeywordEnabled(const std::string& keyword);
    // Every keyword ever switched, in the order first switched, with its state.
    static std::vector<std::pair<std::string, bool>> globalKeywords();

    // The frame log: the global writes and keyword switches of the frame in progress, in
    // order (between frames: of the next frame so far). lastFrameLog is the log of the last
    // finished frame. A new player starts with no globals, keywords or log.
    static const std::vector<GlobalWrite>& frameLog();
    static const std::vector<GlobalWrite>& lastFrameLog();
    // Drops every global, keyword and log entry (a new player does this).
    static void ResetGlobals();

    // The highest shader level of detail materials may use (unlimited by default); a new
    // player starts unlimited again.
    static int globalMaximumLOD();
    static void set_globalMaximumLOD(int lod);

    // The pass tags a shader's passes answer to; a shader without any has the default
    // forward passes only.
    const std::vector<std::string>& passTags() const { return m_PassTags; }
    void set_passTags(std::vector<std::string> tags) { m_PassTags = std::move(tags); }
    bool HasPass(const std::string& tag) const;
    int renderQueue() const { return m_RenderQueue; }
    void set_renderQueue(int queue) { m_RenderQueue = queue; }

    bool DeclaresProperty(int id) const;
    const std::vector<int>& properties() const { return m_Properties; }
    const char* GetTypeName() const override { return "engine.render.Shader"; }

    explicit Shader(std::string name, std::vector<int> properties);

private:
    std::vector<int> m_Properties;
    std::vector<std::string> m_PassTags;
    int m_RenderQueue = 2000;
};

}  // namespace engine::render
