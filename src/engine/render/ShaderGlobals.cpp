// The global shader state: values every shader sees, global keywords and the frame log.
#include <algorithm>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/core/Player.h"
#include "engine/render/ComputeBuffer.h"
#include "engine/render/Shader.h"

namespace engine::render {

namespace {

// A frame that writes more than this keeps the first entries only (a loop gone wrong must
// not grow the log without bound when no frame ever ends it).
constexpr std::size_t kMaxLogEntries = 1 << 16;

// The getters choose how to read a global by the alternative held in value; kind records which
// setter wrote it.
struct Stored {
    GlobalKind kind;
    GlobalValue value;
};

// values keeps the last write of each id across frames, while the two logs keep the writes
// themselves in call order. A global set twice in one frame takes one place in values and two in
// log.
struct Globals {
    std::unordered_map<int, Stored> values;
    // A keyword stays listed from its first switch until a reset; disabling it only turns its flag
    // off.
    std::vector<std::pair<std::string, bool>> keywords;
    std::vector<GlobalWrite> log;
    std::vector<GlobalWrite> lastLog;
    bool logFull = false;
};

void Commit();
void ResetAll();

// The first call creates the state and registers Commit and ResetAll in the same static
// initialiser, so that happens once. Neither may run inside AddFrameState itself, because both
// come back into G() while its static is still being initialised. The object is never deleted, so
// code running at exit can still reach it.
Globals& G() {
    static Globals* s_Globals = [] {
        Player::AddFrameState(&Commit, &ResetAll);
        return new Globals();
    }();
    return *s_Globals;
}

void Commit() {
    Globals& g = G();
    g.lastLog = std::move(g.log);
    // A moved-from vector has unspecified contents; the clear guarantees that the next frame
    // starts empty.
    g.log.clear();
    g.logFull = false;
}

void ResetAll() {
    Globals& g = G();
    g.values.clear();
    g.keywords.clear();
    g.log.clear();
    g.lastLog.clear();
    g.logFull = false;
}

void Log(GlobalKind kind, std::string name, GlobalValue value) {
    Globals& g = G();
    // Only logging stops at the limit; Set and SwitchKeyword still change the state. With 70000
    // writes in a frame the first 65536 are kept, the other 4464 are dropped, and logFull limits
    // the warning to one.
    if (g.log.size() >= kMaxLogEntries) {
        if (!g.logFull) Debug::LogWarning("Shader: the frame log is full; later global writes of this frame are not logged.");
        g.logFull = true;
        return;
    }
    g.log.push_back({kind, std::move(name), std::move(value)});
}

void Set(int id, GlobalKind kind, GlobalValue value) {
    // The log takes a copy first. Moving the value into the map before this line would log an
    // emptied array or buffer.
    Log(kind, Shader::IdToName(id), value);
    G().values[id] = {kind, std::move(value)};
}

// The pointer survives later inserts, since unordered_map does not move its elements, but not a
// ResetAll.
const Stored* FindGlobal(int id) {
    const auto& values = G().values;
    auto it = values.find(id);
    return it == values.end() ? nullptr : &it->second;
}

// An unset id and a value of another type give the same default T; nothing is converted here.
template <typename T>
T Read(int id) {
    const Stored* s = FindGlobal(id);
    if (!s) return T{};
    if (const T* v = std::get_if<T>(&s->value)) return *v;
    return T{};
}

void SwitchKeyword(const std::string& keyword, bool on) {
    Globals& g = G();
    auto it = std::find_if(g.keywords.begin(), g.keywords.end(), [&](const auto& k) { return k.first == keyword; });
    if (it == g.keywords.end())
        g.keywords.emplace_back(keyword, on);
    else
        it->second = on;
    // Logged even when the keyword already had this state, so the log shows calls rather than
    // changes.
    Log(GlobalKind::Keyword, keyword, on);
}

}  // namespace

const char* GlobalKindName(GlobalKind kind) {
    switch (kind) {
        case GlobalKind::Float: return "Float";
        case GlobalKind::Int: return "Int";
        case GlobalKind::Vector: return "Vector";
        case GlobalKind::Color: return "Color";
        case GlobalKind::Matrix: return "Matrix";
        case GlobalKind::Texture: return "Texture";
        case GlobalKind::VectorArray: return "VectorArray";
        case GlobalKind::Buffer: return "Buffer";
        case GlobalKind::Keyword: return "Keyword";
    }
    // Reached only by a number cast to GlobalKind that matches no enumerator.
    return "Float";
}

void Shader::SetGlobalFloat(int id, float value) { Set(id, GlobalKind::Float, value); }
void Shader::SetGlobalInt(int id, int value) { Set(id, GlobalKind::Int, value); }
void Shader::SetGlobalVector(int id, const Vector4& value) { Set(id, GlobalKind::Vector, value); }
void Shader::SetGlobalColor(int id, const Color& value) { Set(id, GlobalKind::Color, value); }
void Shader::SetGlobalMatrix(int id, const Matrix4x4& value) { Set(id, GlobalKind::Matrix, value); }
void Shader::SetGlobalTexture(int id, Texture* value) { Set(id, GlobalKind::Texture, ObjRef<Texture>(value)); }
void Shader::SetGlobalVectorArray(int id, std::vector<Vector4> values) { Set(id, GlobalKind::VectorArray, std::move(values)); }
void Shader::SetGlobalBuffer(int id, std::shared_ptr<ComputeBuffer> buffer) { Set(id, GlobalKind::Buffer, std::move(buffer)); }

// An int global is converted, so 3 reads as 3.0. Other types read as 0, just like an unset id.
float Shader::GetGlobalFloat(int id) {
    const Stored* s = FindGlobal(id);
    if (!s) return 0;
    if (const float* f = std::get_if<float>(&s->value)) return *f;
    if (const int* i = std::get_if<int>(&s->value)) return static_cast<float>(*i);
    return 0;
}

int Shader::GetGlobalInt(int id) {
    const Stored* s = FindGlobal(id);
    if (!s) return 0;
    if (const int* i = std::get_if<int>(&s->value)) return *i;
    // The cast cuts toward zero: 2.9 reads as 2 and -2.9 as -2.
    if (const float* f = std::get_if<float>(&s->value)) return static_cast<int>(*f);
    return 0;
}

Vector4 Shader::GetGlobalVector(int id) {
    const Stored* s = FindGlobal(id);
    if (!s) return {};
    if (const Vector4* v = std::get_if<Vector4>(&s->value)) return *v;
    // Vectors and colours read as each other component by component, r to x through a to w, with
    // no colour-space change.
    if (const Color* c = std::get_if<Color>(&s->value)) return {c->r, c->g, c->b, c->a};
    return {};
}

Color Shader::GetGlobalColor(int id) {
    const Stored* s = FindGlobal(id);
    if (!s) return Color(0, 0, 0, 0);
    if (const Color* c = std::get_if<Color>(&s->value)) return *c;
    if (const Vector4* v = std::get_if<Vector4>(&s->value)) return Color(v->x, v->y, v->z, v->w);
    return Color(0, 0, 0, 0);
}

Matrix4x4 Shader::GetGlobalMatrix(int id) {
    const Stored* s = FindGlobal(id);
    // The fallback is identity rather than zeros, so a transform by an unset matrix changes
    // nothing.
    if (!s) return Matrix4x4::identity;
    if (const Matrix4x4* m = std::get_if<Matrix4x4>(&s->value)) return *m;
    return Matrix4x4::identity;
}

Texture* Shader::GetGlobalTexture(int id) { return Read<ObjRef<Texture>>(id).Get(); }
std::vector<Vector4> Shader::GetGlobalVectorArray(int id) { return Read<std::vector<Vector4>>(id); }
std::shared_ptr<ComputeBuffer> Shader::GetGlobalBuffer(int id) { return Read<std::shared_ptr<ComputeBuffer>>(id); }

// True for any stored entry, including a texture set to null. Keywords live in their own list and
// do not count.
bool Shader::HasGlobal(const std::string& name) { return FindGlobal(PropertyToID(name)) != nullptr; }

void Shader::EnableKeyword(const std::string& keyword) { SwitchKeyword(keyword, true); }
void Shader::DisableKeyword(const std::string& keyword) { SwitchKeyword(keyword, false); }

bool Shader::IsKeywordEnabled(const std::string& keyword) {
    for (const auto& [name, on] : G().keywords)
        if (name == keyword) return on;
    return false;
}

std::vector<std::pair<std::string, bool>> Shader::globalKeywords() { return G().keywords; }

// This is the live vector: later writes append to it and Commit empties it, so copy it to keep it.
const std::vector<GlobalWrite>& Shader::frameLog() { return G().log; }
const std::vector<GlobalWrite>& Shader::lastFrameLog() { return G().lastLog; }
namespace {
constexpr int kUnlimitedLOD = 2147483647;
int& MaxLOD() {
    static int lod = kUnlimitedLOD;
    return lod;
}
}  // namespace

int Shader::globalMaximumLOD() { return MaxLOD(); }
void Shader::set_globalMaximumLOD(int lod) { MaxLOD() = lod; }

void Shader::ResetGlobals() {
    ResetAll();
    // The LOD limit lives outside Globals, so ResetAll alone leaves it as it was.
    MaxLOD() = kUnlimitedLOD;
}

}  // namespace engine::render
