// Building object trees from templates, and cloning live trees.
#include <map>
#include <unordered_map>

#include "engine/content/BundleFormat.h"
#include "engine/content/ComponentTypes.h"
#include "engine/content/Content.h"
#include "engine/content/GameObjectTemplate.h"
#include "engine/content/InstanceAssets.h"
#include "engine/content/SubObjects.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Transform.h"

namespace engine::content {

namespace {

// The dumped JSON text keeps kinds apart: the number 1 gives 1 while the text "1" keeps its
// quotes, so a "$ref" has to match its "$id" in type as well as value.
std::string IdKey(const nlohmann::json& id) { return id.dump(); }

// Collects the marked objects while the tree is built, then answers the component reads that
// follow. It also gathers one handle for every successful asset load, until TakeAssets moves them
// out.
class MarkedObjects final : public TemplateResolver {
public:
    Object* Resolve(const nlohmann::json& value) const override {
        if (!value.is_object()) return nullptr;
        auto ref = value.find("$ref");
        if (ref == value.end()) return nullptr;
        auto it = m_Objects.find(IdKey(*ref));
        // ObjRef gives null for an object destroyed since it was marked, so a stale reference
        // reads the same as an unknown id.
        return it == m_Objects.end() ? nullptr : it->second.Get();
    }
    std::string TemplateName() const override { return m_TemplateName; }
    void SetTemplateName(std::string name) { m_TemplateName = std::move(name); }

    Object* LoadAsset(const nlohmann::json& value, const ResourceType& type, std::string_view field) const override {
        if (!IsAssetValue(value)) return nullptr;
        const std::string& key = value["$asset"].get_ref<const std::string&>();
        std::string error;
        Object* found = Load(key, type, error);
        if (!found)
            Debug::LogFormat(LogType::Error, "Template {0}: field {1}: asset '{2}' could not be loaded: {3}", m_TemplateName,
                             std::string(field), key, error);
        return found;
    }
    // The handles of the loaded assets; the caller takes them over.
    std::vector<AsyncOperationHandle<>> TakeAssets() { return std::move(m_Assets); }
    void Mark(const nlohmann::json& id, Object* object, const std::string& templateName) {
        if (id.is_null()) return;
        // emplace leaves an existing entry alone, which is what keeps the first object when an id
        // is repeated.
        if (!m_Objects.emplace(IdKey(id), ObjRef<Object>(object)).second)
            Debug::LogFormat(LogType::Warning, "Template {0} uses \"$id\" {1} twice; the first one is kept.", templateName, id.dump());
    }

private:
    // Waits for the load; a failed or wrong-typed one is released.
    AsyncOperationHandle<> LoadNow(const std::string& key, const ResourceType& type, std::string& error) const {
        // Blocks until the asset is there, since a field read needs the object at once. An invalid
        // handle returned from here means failure, with error filled and nothing left for the
        // caller to release.
        auto handle = Content::LoadAsset(key, type);
        if (!handle.IsDone() && !handle.WaitForCompletion()) {
            error = "it did not load in time";
            handle.Release();
            return {};
        }
        if (handle.Status() != AsyncOperationStatus::Succeeded) {
            error = ExceptionChain(handle.OperationException());
            handle.Release();
            return {};
        }
        return handle;
    }

    // A key with a sub name is first tried as a part of its parent asset. If the parent does not
    // load or holds no named parts, the whole key is loaded as an ordinary asset, and that second
    // attempt supplies the error. A parent that does hold parts settles the matter, even when the
    // wanted part is missing.
    Object* Load(const std::string& key, const ResourceType& type, std::string& error) const {
        BundleAssetKey parsed = ParseBundleAssetKey(key);
        if (parsed.HasSubName()) {
            // A part of an asset that holds named parts (an atlas' sprite, a mixer's group).
            std::string parentError;
            auto parent = LoadNow(std::string(parsed.name), ResourceType::Any(), parentError);
            if (parent.IsValid()) {
                auto* parts = dynamic_cast<ISubObjects*>(AssetObjectOf(parent.Convert<ContentObjectPtr>().Result().get()));
                if (parts) {
                    Object* part = parts->FindSubObject(parsed.subName);
                    if (part && (!type.acceptsObject || type.acceptsObject(part))) {
                        // The parent's handle is kept, not one for the part, because the part
                        // lives inside the parent. Without it the parent could be unloaded under
                        // the instance.
                        m_Assets.push_back(parent);
                        return part;
                    }
                    parent.Release();
                    error = "it holds no part named '" + std::string(parsed.subName) + "' of type " + type.name;
                    return nullptr;
                }
                parent.Release();
            }
        }
        auto handle = LoadNow(key, type, error);
        if (!handle.IsValid()) return nullptr;
        Object* object = AssetObjectOf(handle.Convert<ContentObjectPtr>().Result().get());
        if (!object) {
            handle.Release();
            error = "it is not a " + type.name;
            return nullptr;
        }
        m_Assets.push_back(handle);
        return object;
    }

    std::unordered_map<std::string, ObjRef<Object>> m_Objects;
    std::string m_TemplateName;
    // Mutable because assets are loaded through the resolver's const interface.
    mutable std::vector<AsyncOperationHandle<>> m_Assets;
};

// Adds the component an entry names. Companions that an earlier entry brought along are
// taken by the entry that names them rather than added a second time.
Component* AddOrClaim(GameObject& go, const ComponentTypes::Info& info, std::vector<ObjRef<Component>>& companions) {
    // A type without an is function cannot be matched against companions, so it is added anew each
    // time.
    if (info.is) {
        for (auto it = companions.begin(); it != companions.end(); ++it) {
            Component* c = it->Get();
            if (!c || !info.is(*c)) continue;
            // A companion can be claimed once. If entry A brought a B along, the first B entry
            // takes it and a second B entry adds another.
            companions.erase(it);
            return c;
        }
    }
    // Relies on new components being appended. With 2 components before and 4 after, indexes 2 and
    // 3 are looked at; the one returned by add is left out and the other becomes a companion.
    const std::size_t before = go.components().size();
    Component* added = info.add(go);
    const auto& now = go.components();
    for (std::size_t i = before; i < now.size(); ++i)
        if (now[i] != added) companions.emplace_back(now[i]);
    return added;
}

// A component whose fields are still to be read. data points into the template's own nodes, so the
// template must outlive the list; both stay within one Instantiate call.
struct PendingRead {
    ObjRef<Component> component;  // null once destroyed: the read is dropped
    const ComponentTypes::Info* info;
    const nlohmann::json* data;
};

// Creates all objects and components of a template first and only queues the field reads. By the
// time the first read runs every "$id" is marked, so a reference may point forward to a later
// sibling or child.
struct Builder {
    const GameObjectTemplate& source;
    MarkedObjects marked;
    std::vector<PendingRead> reads;
    std::vector<std::pair<GameObject*, bool>> activation;

    GameObject* Build(const GameObjectTemplate::Node& node, Transform* parent) {
        GameObject* go = GameObject::Create(node.name);
        // Built inactive so nothing wakes before its fields are read.
        go->SetActive(false);
        if (parent) go->transform()->SetParent(parent, false);
        go->set_layer(node.layer);
        go->set_tag(node.tag);
        marked.Mark(node.id, go, source.name());
        bool hasTransform = false;
        std::vector<ObjRef<Component>> companions;
        for (const auto& data : node.components) AddComponent(*go, data, hasTransform, companions);
        for (const auto& child : node.children) Build(child, go->transform());
        // Recorded after the recursion, so a root R with children A and B gives the order A, B, R,
        // which Activate depends on.
        activation.emplace_back(go, node.active);
        return go;
    }

    void AddComponent(GameObject& go, const nlohmann::json& data, bool& hasTransform, std::vector<ObjRef<Component>>& companions) {
        // The const operator[] needs the key to exist; ReadNode has already refused entries
        // without a text "$type".
        const std::string& type = data["$type"].get_ref<const std::string&>();
        const ComponentTypes::Info* info = ComponentTypes::Find(type);
        if (!info) {
            Debug::LogFormat(LogType::Warning, "Template {0}: unknown component type {1} on {2}; skipped.", source.name(), type,
                             go.name());
            return;
        }
        // A second transform would replace (and delete) the first one after its read was queued.
        if (info->transform) {
            if (hasTransform) {
                Debug::LogFormat(LogType::Error, "Template {0}: object {1} is given a second transform {2}; skipped.", source.name(),
                                 go.name(), type);
                return;
            }
            hasTransform = true;
        }
        Component* component = nullptr;
        // When the add fails or gives nothing, just this entry is dropped: it is neither marked
        // nor queued, and the rest of the object is still built.
        if (!Guarded([&] { component = AddOrClaim(go, *info, companions); }) || !component) return;
        if (auto id = data.find("$id"); id != data.end()) marked.Mark(*id, component, source.name());
        reads.push_back({component, info, &data});
    }
};

// Maps originals to copies for one clone call. An object outside the cloned tree is returned
// unchanged, so a reference to it is shared by original and clone.
class TreeCloneMap final : public CloneMap {
public:
    Object* Map(Object* original) const override {
        auto it = m_Map.find(original);
        return it == m_Map.end() ? original : it->second;
    }
    void Add(Object* original, Object* copy) { m_Map[original] = copy; }

private:
    std::unordered_map<Object*, Object*> m_Map;
};

// The counterpart of Builder for live trees: it creates the whole copy and fills the map first,
// and leaves copying of component state to Instantiate. Copying earlier would map references to
// objects not yet cloned back to the originals.
struct Cloner {
    TreeCloneMap map;
    std::vector<std::tuple<const Component*, Component*, const ComponentTypes::Info*>> copies;
    std::vector<std::pair<GameObject*, bool>> activation;

    GameObject* Clone(const GameObject& original, Transform* parent) {
        GameObject* go = GameObject::Create(original.name());
        go->SetActive(false);
        if (parent) go->transform()->SetParent(parent, false);
        go->set_layer(original.layer());
        go->set_tag(original.tag());
        // The const_cast only serves to form the map key; the original is not changed through it.
        map.Add(const_cast<GameObject*>(&original), go);
        std::vector<ObjRef<Component>> companions;
        for (Component* c : original.components()) {
            if (c->IsDestroying()) continue;
            const ComponentTypes::Info* info = ComponentTypes::Find(c->GetTypeName());
            if (!info || !info->copy) {
                Debug::LogFormat(LogType::Warning, "Instantiate: component type {0} on {1} cannot be cloned; skipped.",
                                 c->GetTypeName(), original.name());
                continue;
            }
            Component* copy = nullptr;
            // Claiming matters here too: the original lists its companions as components of their
            // own, so adding each one would double those the copy already received.
            if (!Guarded([&] { copy = AddOrClaim(*go, *info, companions); }) || !copy) continue;
            map.Add(c, copy);
            copies.emplace_back(c, copy, info);
        }
        for (Transform* child : original.transform()->children()) Clone(*child->gameObject(), go->transform());
        activation.emplace_back(go, original.activeSelf());
        return go;
    }
};

void Activate(std::vector<std::pair<GameObject*, bool>>& activation) {
    // Children were recorded before their parents: the root wakes last, with the tree complete.
    for (auto& [go, active] : activation) {
        if (active) go->SetActive(true);
    }
}

// Takes the root's local pose as its world pose. With local position (1,0,0) and an unrotated,
// unscaled parent at (5,0,0), the root ends at world (1,0,0) and local (-4,0,0); otherwise it
// would stand at (6,0,0). The pose must already be read or copied when this runs.
void Place(GameObject* root, Transform* parent, bool worldPositionStays) {
    if (parent && worldPositionStays) {
        Vector3 p = root->transform()->localPosition();
        Quaternion r = root->transform()->localRotation();
        root->transform()->SetParent(nullptr, false);
        root->transform()->SetPositionAndRotation(p, r);
        root->transform()->SetParent(parent, true);
    }
}

}  // namespace

// The order of steps matters: build everything, read fields, hand over assets, place the root,
// then activate. Components therefore wake with their fields set, their references resolved and
// the root in its final place.
GameObject* Instantiate(const GameObjectTemplate& source, Transform* parent, bool worldPositionStays) {
    Builder builder{source, {}, {}, {}};
    builder.marked.SetTemplateName(source.name());
    GameObject* root = builder.Build(source.root(), parent);
    for (const auto& read : builder.reads) {
        Component* component = read.component.Get();
        // A type without a read function keeps the state its add left; a component destroyed by an
        // earlier read is passed over.
        if (!read.info->read || !component) continue;
        Guarded([&] { read.info->read(*component, *read.data, builder.marked); });
    }
    if (auto assets = builder.marked.TakeAssets(); !assets.empty()) {
        // Registration lets a later clone find this type by name and call CopyFrom. The holder is
        // added only when some asset was loaded.
        InstanceAssets::RegisterType();
        auto* holder = root->AddComponent<InstanceAssets>();
        for (auto& handle : assets) holder->Hold(std::move(handle));
    }
    Place(root, parent, worldPositionStays);
    Activate(builder.activation);
    return root;
}

InstanceAssets::~InstanceAssets() {
    // Handles taken under an earlier content epoch are not released into the current one.
    if (m_Epoch != Content::Epoch()) return;
    for (const auto& handle : m_Handles) handle.Release();
}

void InstanceAssets::Hold(AsyncOperationHandle<> handle) {
    // The first handle fixes the epoch and later ones must match it, so the list never mixes
    // epochs and the destructor can decide for all of them at once.
    if (m_Handles.empty()) m_Epoch = Content::Epoch();
    if (m_Epoch != Content::Epoch()) return;
    m_Handles.push_back(std::move(handle));
}

void InstanceAssets::CopyFrom(const InstanceAssets& source, const CloneMap&) {
    if (source.m_Epoch != Content::Epoch()) return;
    for (const auto& handle : source.m_Handles) {
        // Hold takes over a reference, so the clone needs its own. With two handles held, cloning
        // acquires two more, and each destructor releases its two.
        handle.Acquire();
        Hold(handle);
    }
}

void InstanceAssets::RegisterType() {
    if (!ComponentTypes::IsKnown(kTypeName)) ComponentTypes::Register<InstanceAssets>(kTypeName);
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    Cloner cloner;
    GameObject* root = cloner.Clone(original, parent);
    for (const auto& [source, copy, info] : cloner.copies)
        Guarded([&, s = source, c = copy, i = info] { i->copy(*s, *c, cloner.map); });
    Place(root, parent, worldPositionStays);
    Activate(cloner.activation);
    return root;
}

}  // namespace engine::content
