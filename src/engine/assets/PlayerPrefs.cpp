/*
 * Holds typed preferences in memory and moves them to and from one JSON file. Open binds and fills
 * the store, the setters change the map and mark it dirty, and Save or Close writes it out. All of
 * them work on the single Store behind S(). A value's type is kept in the variant and as a tag in
 * the file, so ints and floats stay distinct across a save.
 */
#include "engine/assets/PlayerPrefs.h"

#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/assets/AtomicFile.h"
#include "engine/assets/Serialized.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonText.h"

namespace engine {

namespace {
using Value = std::variant<int, float, std::string>;
struct Store {
    std::filesystem::path file;
    std::map<std::string, Value> values;
    // True while the map has changes that are not in the file; Close writes only when it is set.
    bool dirty = false;
};
Store& S() {
    static Store s;
    return s;
}
// The stored type must match T exactly, with no conversion: after SetInt("x", 3), GetFloat("x", 1)
// returns 1.
template <typename T>
T Get(const std::string& key, T fallback) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return fallback;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return fallback;
}
// Only values that fit exactly: a wrapped int or an infinite float would not be what was saved.
template <typename T>
std::optional<Value> ReadExactly(const nlohmann::json& v) {
    T out{};
    // Convert refuses instead of narrowing, so 3000000000 as an int or 1e39 as a float yields no
    // value.
    if (!serialized::Convert(v, out)) return std::nullopt;
    return out;
}
void Set(const std::string& key, Value value) {
    S().values[key] = std::move(value);
    S().dirty = true;
}
}  // namespace

void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& d) { return Get<std::string>(key, d); }
void PlayerPrefs::SetInt(const std::string& key, int value) { Set(key, value); }
int PlayerPrefs::GetInt(const std::string& key, int d) { return Get<int>(key, d); }
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    // JSON has no infinity or NaN: the value could not be read back.
    if (!std::isfinite(value)) {
        Debug::LogFormat(LogType::Error, "preference {0} not set: {1} is not a finite number", key, value);
        // Leaving here keeps any earlier value under the key and does not mark the store dirty.
        return;
    }
    Set(key, value);
}
float PlayerPrefs::GetFloat(const std::string& key, float d) { return Get<float>(key, d); }
bool PlayerPrefs::HasKey(const std::string& key) { return S().values.count(key) > 0; }
void PlayerPrefs::DeleteKey(const std::string& key) {
    // Deleting an absent key changes nothing, so it must not cause a write at Close.
    if (S().values.erase(key)) S().dirty = true;
}
void PlayerPrefs::DeleteAll() {
    S().values.clear();
    S().dirty = true;
}

bool PlayerPrefs::Save() {
    Store& s = S();
    // With no file bound, the values live in memory only and this counts as success.
    if (s.file.empty()) return true;
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : s.values) {
        // Each value becomes a one-member object named after its type, such as {"volume":
        // {"float": 0.5}}. Open depends on that tag to restore the same variant type.
        if (auto* i = std::get_if<int>(&value)) out[key] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&value)) out[key] = {{"float", *f}};
        else out[key] = {{"string", std::get<std::string>(value)}};
    }
    std::string error;
    if (!WriteFileAtomically(s.file, out.dump(1), &error)) {
        Debug::LogFormat(LogType::Error, "cannot save preferences to {0}: {1}", s.file.string(), error);
        return false;
    }
    // Cleared only after a successful write, so a failed Save leaves the changes pending for the
    // next one.
    s.dirty = false;
    return true;
}

void PlayerPrefs::Open(const std::filesystem::path& file) {
    Store& s = S();
    // Bound before reading, so a missing or unreadable file still leaves a store that Save can
    // write. Values held from before are dropped unsaved; call Close first to keep them.
    s.file = file;
    s.values.clear();
    s.dirty = false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    nlohmann::json data = ParseJson(text.str(), error);
    if (data.is_discarded() || !data.is_object()) {
        Debug::LogFormat(LogType::Warning, "preference file {0} is unreadable{1}; starting with no preferences", file.string(),
                         error.empty() ? "" : " (" + error + ")");
        return;
    }
    for (auto it = data.begin(); it != data.end(); ++it) {
        const auto& v = it.value();
        // Entries of another shape or with an unknown tag are skipped silently, and the loop goes
        // on, so one bad entry does not cost the others.
        if (!v.is_object() || v.size() != 1) continue;
        std::optional<Value> value;
        if (v.contains("int") && v["int"].is_number_integer()) value = ReadExactly<int>(v["int"]);
        else if (v.contains("float") && v["float"].is_number()) value = ReadExactly<float>(v["float"]);
        else if (v.contains("string") && v["string"].is_string()) value = v["string"].get<std::string>();
        else continue;
        // Dropping an entry does not set dirty, so it stays in the file until a later Save
        // rewrites the whole file.
        if (value) s.values[it.key()] = std::move(*value);
        else
            Debug::LogFormat(LogType::Error, "preference {0} in {1} dropped: {2} does not fit its type", it.key(), file.string(),
                             v.begin().value().dump());
    }
}

void PlayerPrefs::Close() {
    // Save reads both the path and the map, so it has to run before they are cleared.
    if (S().dirty) Save();
    S().file.clear();
    S().values.clear();
    S().dirty = false;
}

}  // namespace engine
