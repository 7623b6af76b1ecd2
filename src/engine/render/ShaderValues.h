/*
 * Defines a small id-to-value store and a mixin that gives its owner typed setters and getters
 * over that store. A call by name is first turned into an id, then takes the same path as a call
 * by id, through the owner's values() into the store. The setter used last decides the type an
 * entry holds, and the getters convert only between float and int and between colour and vector.
 */
#pragma once
// Named shader values as materials and property blocks hold them: textures, floats, ints,
// colours, vectors, matrices, float arrays and vector arrays, by property id.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/math/Math.h"
#include "engine/render/Texture.h"

namespace engine::render {

using ShaderValue = std::variant<float, int, Color, Vector4, Matrix4x4, ObjRef<Texture>, std::vector<float>, std::vector<Vector4>>;

// Ids are unique in m_Entries because both Set and Assign search before they append; Find and the
// equality test rely on that. Lookups are linear in the number of entries.
class ShaderValues {
public:
    struct Entry {
        int id;
        ShaderValue value;
    };

    void Set(int id, ShaderValue value);
    // Copies an array into the value already there when it is one of the same kind, so a value
    // set every frame keeps its buffer.
    template <typename T>
    void Assign(int id, const std::vector<T>& values) {
        // Three cases: an array of the same element type is refilled in place, a value of another
        // type is replaced by a copy, and an unknown id is appended.
        for (Entry& e : m_Entries)
            if (e.id == id) {
                if (auto* held = std::get_if<std::vector<T>>(&e.value))
                    held->assign(values.begin(), values.end());
                else
                    e.value = values;
                return;
            }
        m_Entries.push_back({id, values});
    }
    const ShaderValue* Find(int id) const;
    // Tells whether the id is present at all, whatever its type; a texture set to null still
    // counts.
    bool Has(int id) const { return Find(id) != nullptr; }
    bool empty() const { return m_Entries.empty(); }
    // Drops the entries with their array buffers, so the next Assign of an array allocates again.
    void Clear() { m_Entries.clear(); }
    // In the order the ids were first set.
    const std::vector<Entry>& entries() const { return m_Entries; }

    // T must be exactly one of the alternatives of ShaderValue, otherwise get_if does not compile.
    // There is no conversion: Get<float> on an entry holding int 2 gives nullopt, while GetFloat
    // gives 2.0. The result is a copy, which matters for large arrays.
    template <typename T>
    std::optional<T> Get(int id) const {
        const ShaderValue* v = Find(id);
        if (!v) return std::nullopt;
        if (const T* t = std::get_if<T>(v)) return *t;
        return std::nullopt;
    }
    // Numbers read across float and int, like the shader reads them.
    float GetFloat(int id) const;
    int GetInt(int id) const;
    Color GetColor(int id) const;
    Vector4 GetVector(int id) const;
    Matrix4x4 GetMatrix(int id) const;
    Texture* GetTexture(int id) const;
    // Returns a copy, empty when the id is unset or holds something else; use Find to read without
    // copying.
    std::vector<float> GetFloatArray(int id) const;
    std::vector<Vector4> GetVectorArray(int id) const;

    friend bool operator==(const ShaderValues& a, const ShaderValues& b);

private:
    // Kept in order of first setting; overwriting a value does not move its entry.
    std::vector<Entry> m_Entries;
};

// The setter and getter surface of materials and property blocks, by name or by id.
template <typename Self>
class ShaderValueAccess {
public:
    // Self must derive from ShaderValueAccess<Self> and offer values() in a const and a non-const
    // form that this base can call. Each setter passes its exact parameter type on, and that type
    // selects the variant alternative.
    void SetFloat(int id, float v) { Values().Set(id, v); }
    void SetInt(int id, int v) { Values().Set(id, v); }
    void SetInteger(int id, int v) { Values().Set(id, v); }
    void SetColor(int id, const Color& v) { Values().Set(id, v); }
    void SetVector(int id, const Vector4& v) { Values().Set(id, v); }
    void SetMatrix(int id, const Matrix4x4& v) { Values().Set(id, v); }
    void SetTexture(int id, Texture* v) { Values().Set(id, ObjRef<Texture>(v)); }
    // A temporary or moved array hands over its buffer and replaces the stored one, while the
    // const overload below copies into the stored buffer. A caller that refills its own vector
    // each frame should pass it as an lvalue.
    void SetFloatArray(int id, std::vector<float>&& v) { Values().Set(id, std::move(v)); }
    void SetFloatArray(int id, const std::vector<float>& v) { Values().Assign(id, v); }
    void SetVectorArray(int id, std::vector<Vector4>&& v) { Values().Set(id, std::move(v)); }
    void SetVectorArray(int id, const std::vector<Vector4>& v) { Values().Assign(id, v); }

    // Each call by name looks the id up again; code that sets the same property often can keep the
    // id and use the overloads above.
    void SetFloat(const std::string& name, float v) { SetFloat(Id(name), v); }
    void SetInt(const std::string& name, int v) { SetInt(Id(name), v); }
    void SetInteger(const std::string& name, int v) { SetInt(Id(name), v); }
    void SetColor(const std::string& name, const Color& v) { SetColor(Id(name), v); }
    void SetVector(const std::string& name, const Vector4& v) { SetVector(Id(name), v); }
    void SetMatrix(const std::string& name, const Matrix4x4& v) { SetMatrix(Id(name), v); }
    void SetTexture(const std::string& name, Texture* v) { SetTexture(Id(name), v); }
    void SetFloatArray(const std::string& name, std::vector<float>&& v) { SetFloatArray(Id(name), std::move(v)); }
    void SetFloatArray(const std::string& name, const std::vector<float>& v) { SetFloatArray(Id(name), v); }
    void SetVectorArray(const std::string& name, std::vector<Vector4>&& v) { SetVectorArray(Id(name), std::move(v)); }
    void SetVectorArray(const std::string& name, const std::vector<Vector4>& v) { SetVectorArray(Id(name), v); }

    float GetFloat(int id) const { return CValues().GetFloat(id); }
    int GetInt(int id) const { return CValues().GetInt(id); }
    Color GetColor(int id) const { return CValues().GetColor(id); }
    Vector4 GetVector(int id) const { return CValues().GetVector(id); }
    Matrix4x4 GetMatrix(int id) const { return CValues().GetMatrix(id); }
    Texture* GetTexture(int id) const { return CValues().GetTexture(id); }
    std::vector<float> GetFloatArray(int id) const { return CValues().GetFloatArray(id); }
    std::vector<Vector4> GetVectorArray(int id) const { return CValues().GetVectorArray(id); }

    float GetFloat(const std::string& name) const { return GetFloat(Id(name)); }
    int GetInt(const std::string& name) const { return GetInt(Id(name)); }
    Color GetColor(const std::string& name) const { return GetColor(Id(name)); }
    Vector4 GetVector(const std::string& name) const { return GetVector(Id(name)); }
    Matrix4x4 GetMatrix(const std::string& name) const { return GetMatrix(Id(name)); }
    Texture* GetTexture(const std::string& name) const { return GetTexture(Id(name)); }
    std::vector<float> GetFloatArray(const std::string& name) const { return GetFloatArray(Id(name)); }
    std::vector<Vector4> GetVectorArray(const std::string& name) const { return GetVectorArray(Id(name)); }

private:
    static int Id(const std::string& name);
    // The static_cast is valid only because this object is the base part of a Self; a class naming
    // some other type as Self would break it.
    ShaderValues& Values() { return static_cast<Self*>(this)->values(); }
    const ShaderValues& CValues() const { return static_cast<const Self*>(this)->values(); }
};

}  // namespace engine::render

#include "engine/render/Shader.h"

// The body stands after the include of Shader.h because Shader is not a dependent name and must be
// declared before this template is defined.
template <typename Self>
int engine::render::ShaderValueAccess<Self>::Id(const std::string& name) {
    return Shader::PropertyToID(name);
}
