/*
 * Hands out numeric ids for property names and shader objects for known names, both from
 * process-wide tables that only grow. A shader's properties are kept as names in its table entry
 * and turned into ids when Find first creates the object; later calls return that same object.
 * Switching the set of known names only flips flags on entries, so a shader already handed out
 * stays in the table while its name is hidden.
 */
#include "engine/render/Shader.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>

namespace engine::render {

namespace {
struct PropertyIds {
    // Guards both containers, which must grow together: the name with id n sits at names[n - 1].
    std::mutex lock;  // ids are asked for from job bodies too
    std::unordered_map<std::string, int> byName;
    std::vector<std::string> names;
};
PropertyIds& Ids() {
    static PropertyIds s_Ids;
    return s_Ids;
}

struct Known {
    bool known = true;     // found by Find on this platform
    // SetKnownShaders clears this for names it adds itself; a later Register of such a name sets
    // it again, so the name then survives a reset.
    bool original = true;  // built in or registered: known again after a reset
    std::vector<std::string> properties;
    ObjRef<Shader> shader;
    Shader* keep = nullptr;  // shaders live for the run
};
std::map<std::string, Known>& KnownShaders() {
    // Never torn down: shaders are handed out for the whole run.
    static auto* s_Known = [] {
        auto* table = new std::map<std::string, Known>();
        auto& known = *table;
        const std::vector<std::string> stencil = {"_MainTex", "_Color", "_StencilComp", "_Stencil", "_StencilOp",
                                                  "_StencilWriteMask", "_StencilReadMask", "_ColorMask", "_ClipRect"};
        known["UI/Default"].properties = stencil;
        known["Hidden/UI/Builtin"].properties = stencil;
        known["Sprites/Default"].properties = {"_MainTex", "_Color", "_RendererColor", "_Flip", "_AlphaTex"};
        known["Sprites/Mask"].properties = {"_MainTex", "_Cutoff"};
        known["Unlit/Texture"].properties = {"_MainTex"};
        known["Unlit/Color"].properties = {"_Color"};
        known["Unlit/Transparent"].properties = {"_MainTex"};
        known["Standard"].properties = {"_MainTex", "_Color", "_EmissionColor", "_EmissionMap", "_BumpMap"};
        return table;
    }();
    return *s_Known;
}
}  // namespace

int Shader::PropertyToID(const std::string& name) {
    PropertyIds& ids = Ids();
    std::lock_guard lock(ids.lock);
    // The id is the old size plus one, so the first name gets 1, the second 2, and 0 is never
    // handed out. A name already present keeps its id.
    auto [it, added] = ids.byName.try_emplace(name, static_cast<int>(ids.names.size()) + 1);
    if (added) ids.names.push_back(name);
    return it->second;
}

std::string Shader::IdToName(int id) {
    PropertyIds& ids = Ids();
    std::lock_guard lock(ids.lock);
    if (id < 1 || id > static_cast<int>(ids.names.size())) return {};
    // Copied out while the lock is held, since a later push_back may move the strings.
    return ids.names[static_cast<std::size_t>(id - 1)];
}

Shader::Shader(std::string name, std::vector<int> properties) : m_Properties(std::move(properties)) { set_name(std::move(name)); }

bool Shader::HasPass(const std::string& tag) const {
    return std::find(m_PassTags.begin(), m_PassTags.end(), tag) != m_PassTags.end();
}

bool Shader::DeclaresProperty(int id) const { return std::find(m_Properties.begin(), m_Properties.end(), id) != m_Properties.end(); }

// Merges into an existing entry: new properties go after the old ones and duplicates are dropped.
void Shader::Register(const std::string& name, std::vector<std::string> properties) {
    Known& known = KnownShaders()[name];
    known.known = known.original = true;
    for (std::string& p : properties)
        if (std::find(known.properties.begin(), known.properties.end(), p) == known.properties.end()) known.properties.push_back(std::move(p));
    // A shader created earlier gets its id list rebuilt, so pointers already held see the added
    // properties too.
    if (Shader* shader = known.shader.Get()) {
        std::vector<int> ids;
        for (const std::string& p : known.properties) ids.push_back(PropertyToID(p));
        shader->m_Properties = std::move(ids);
    }
}

Shader* Shader::Find(const std::string& name) {
    auto it = KnownShaders().find(name);
    // A hidden name finds nothing even if its shader exists; once known again, it yields the same
    // pointer.
    if (it == KnownShaders().end() || !it->second.known) return nullptr;
    if (Shader* shader = it->second.shader.Get()) return shader;
    std::vector<int> ids;
    for (const std::string& p : it->second.properties) ids.push_back(PropertyToID(p));
    Shader* shader = Object::Create<Shader>(name, std::move(ids));
    it->second.shader = shader;
    it->second.keep = shader;
    return shader;
}

void Shader::SetKnownShaders(const std::vector<std::string>& names) {
    auto& table = KnownShaders();
    // After SetKnownShaders({"A"}), "Standard" is hidden and "A" is added as known;
    // ResetKnownShaders then reverses both.
    for (auto& [name, known] : table) known.known = std::find(names.begin(), names.end(), name) != names.end();
    for (const std::string& name : names)
        if (table.find(name) == table.end()) {
            Known& added = table[name];
            added.original = false;
        }
}

void Shader::ResetKnownShaders() {
    for (auto& [name, known] : KnownShaders()) known.known = known.original;
}

}  // namespace engine::render
