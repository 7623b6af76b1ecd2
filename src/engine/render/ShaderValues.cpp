/*
 * Stores shader values in a flat list searched from front to back by id, and reads them back with
 * a few conversions between related types. Setters overwrite the entry of an id or append one, so
 * an id occurs once; every getter goes through Find and gives a default when the id is missing or
 * holds an unrelated type.
 */
#include "engine/render/ShaderValues.h"

namespace engine::render {

void ShaderValues::Set(int id, ShaderValue value) {
    for (Entry& e : m_Entries)
        if (e.id == id) {
            // The whole variant is replaced, so the new value may be of another type than the old
            // one.
            e.value = std::move(value);
            return;
        }
    m_Entries.push_back({id, std::move(value)});
}

// The pointer aims into m_Entries: adding an id or calling Clear can leave it dangling.
const ShaderValue* ShaderValues::Find(int id) const {
    for (const Entry& e : m_Entries)
        if (e.id == id) return &e.value;
    return nullptr;
}

float ShaderValues::GetFloat(int id) const {
    const ShaderValue* v = Find(id);
    if (!v) return 0.0f;
    if (const float* f = std::get_if<float>(v)) return *f;
    if (const int* i = std::get_if<int>(v)) return static_cast<float>(*i);
    return 0.0f;
}

int ShaderValues::GetInt(int id) const {
    const ShaderValue* v = Find(id);
    if (!v) return 0;
    if (const int* i = std::get_if<int>(v)) return *i;
    // Cuts toward zero, so 1.75 reads as 1.
    if (const float* f = std::get_if<float>(v)) return static_cast<int>(*f);
    return 0;
}

Color ShaderValues::GetColor(int id) const {
    const ShaderValue* v = Find(id);
    if (!v) return Color(0, 0, 0, 0);
    if (const Color* c = std::get_if<Color>(v)) return *c;
    if (const Vector4* w = std::get_if<Vector4>(v)) return Color(w->x, w->y, w->z, w->w);
    return Color(0, 0, 0, 0);
}

Vector4 ShaderValues::GetVector(int id) const {
    const ShaderValue* v = Find(id);
    if (!v) return {};
    if (const Vector4* w = std::get_if<Vector4>(v)) return *w;
    if (const Color* c = std::get_if<Color>(v)) return Vector4(c->r, c->g, c->b, c->a);
    return {};
}

Matrix4x4 ShaderValues::GetMatrix(int id) const { return Get<Matrix4x4>(id).value_or(Matrix4x4::identity); }

Texture* ShaderValues::GetTexture(int id) const {
    auto t = Get<ObjRef<Texture>>(id);
    return t ? t->Get() : nullptr;
}

std::vector<float> ShaderValues::GetFloatArray(int id) const { return Get<std::vector<float>>(id).value_or(std::vector<float>{}); }

std::vector<Vector4> ShaderValues::GetVectorArray(int id) const {
    return Get<std::vector<Vector4>>(id).value_or(std::vector<Vector4>{});
}

// Order does not matter: with equal sizes and unique ids, finding each entry of a in b is enough.
// The types must match too, so int 1 differs from float 1.
bool operator==(const ShaderValues& a, const ShaderValues& b) {
    if (a.m_Entries.size() != b.m_Entries.size()) return false;
    for (const ShaderValues::Entry& e : a.m_Entries) {
        const ShaderValue* o = b.Find(e.id);
        if (!o || !(*o == e.value)) return false;
    }
    return true;
}

}  // namespace engine::render
