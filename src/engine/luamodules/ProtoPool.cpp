/*
 * Keeps the descriptors of one Lua state and creates dynamic messages from them. Load parses a
 * serialized set, drops files already known and builds the others once their imports are in the
 * pool, collecting errors as text instead of stopping at the first. Lookups then hand out
 * descriptors owned by the pool, and NewMessage turns such a descriptor into an empty message.
 */
#include "engine/luamodules/ProtoPool.h"

#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/stubs/logging.h>

#include <climits>
#include <set>
#include <vector>

namespace engine::luamodules::proto {
namespace {

namespace pb = google::protobuf;

// Joins the errors of one file into a line such as 'a.proto' (pkg.Item): text; the element is left
// out when empty.
class ErrorText final : public pb::DescriptorPool::ErrorCollector {
public:
    void AddError(const std::string& filename, const std::string& element, const pb::Message*, ErrorLocation,
                  const std::string& message) override {
        if (!m_Text.empty()) m_Text += "; ";
        m_Text += "'" + filename + "'";
        if (!element.empty()) m_Text += " (" + element + ")";
        m_Text += ": " + message;
    }
    const std::string& Text() const { return m_Text; }

private:
    std::string m_Text;
};

void Append(std::string& errors, const std::string& error) {
    if (!errors.empty()) errors += "; ";
    errors += error;
}

// Removes one leading dot: ".game.Item" becomes "game.Item", and an empty name stays empty.
std::string TrimDot(std::string_view name) {
    if (!name.empty() && name.front() == '.') name.remove_prefix(1);
    return std::string(name);
}

bool ParseSet(pb::FileDescriptorSet& set, const char* bytes, std::size_t size) {
    if (size > static_cast<std::size_t>(INT_MAX)) return false;
    // Broken names are reported when the file is built; the parser's own log lines would only repeat it.
    pb::LogSilencer quiet;
    return set.ParseFromArray(bytes, static_cast<int>(size));
}

}  // namespace

ProtoPool::ProtoPool() : m_Pool(pb::DescriptorPool::generated_pool()) {}

std::string ProtoPool::Load(const char* bytes, std::size_t size) {
    pb::FileDescriptorSet set;
    if (!ParseSet(set, bytes, size)) return "bytes are not a serialized FileDescriptorSet";

    std::vector<const pb::FileDescriptorProto*> pending;
    std::set<std::string> seen;
    for (const pb::FileDescriptorProto& file : set.file()) {
        // Files are identified by name alone: a changed file under a known name is skipped, not
        // replaced. seen catches repeats within this set.
        if (m_Pool.FindFileByName(file.name()) || !seen.insert(file.name()).second) continue;
        // The pointers refer into set, which outlives pending.
        pending.push_back(&file);
    }

    // A set need not list a file after its imports: build whatever is ready until nothing is.
    std::string errors;
    bool progress = true;
    // If a.proto imports b.proto but comes first, pass one skips a and builds b, and pass two
    // builds a.
    while (progress) {
        progress = false;
        for (auto it = pending.begin(); it != pending.end();) {
            if (!DependenciesKnown(**it)) {
                ++it;
                continue;
            }
            ErrorText collector;
            if (!m_Pool.BuildFileCollectingErrors(**it, &collector)) Append(errors, collector.Text());
            // A file that failed to build is removed too, so every pass with progress shrinks
            // pending and the loop ends. Files already built stay in the pool even when Load
            // returns errors.
            it = pending.erase(it);
            progress = true;
        }
    }
    // What remains lacks an import, imports a file that failed, or is part of an import cycle.
    for (const pb::FileDescriptorProto* file : pending) {
        for (const std::string& dependency : file->dependency()) {
            if (!m_Pool.FindFileByName(dependency))
                Append(errors, "'" + file->name() + "' imports '" + dependency + "', which is not loaded");
        }
    }
    return errors;
}

bool ProtoPool::DependenciesKnown(const pb::FileDescriptorProto& file) const {
    for (const std::string& dependency : file.dependency()) {
        if (!m_Pool.FindFileByName(dependency)) return false;
    }
    return true;
}

const pb::Descriptor* ProtoPool::FindMessage(std::string_view name) const {
    return m_Pool.FindMessageTypeByName(TrimDot(name));
}

const pb::EnumDescriptor* ProtoPool::FindEnum(std::string_view name) const {
    return m_Pool.FindEnumTypeByName(TrimDot(name));
}

// The type must not be null. The factory keeps the prototype, New makes a separate message, and
// that message must be destroyed before this pool.
std::unique_ptr<pb::Message> ProtoPool::NewMessage(const pb::Descriptor* type) {
    const pb::Message* prototype = m_Factory.GetPrototype(type);
    return std::unique_ptr<pb::Message>(prototype->New());
}

}  // namespace engine::luamodules::proto
