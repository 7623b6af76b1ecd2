#pragma once
// Holds the assets an instance's template fields loaded ({"$asset": ...}) on its root, and
// releases them when the root is destroyed. A clone of the root holds them again.
#include <cstdint>
#include <vector>

#include "engine/content/AsyncOperation.h"
#include "engine/core/Component.h"

namespace engine::content {

class CloneMap;

class InstanceAssets final : public Component {
public:
    static constexpr const char* kTypeName = "engine.content.InstanceAssets";
    const char* GetTypeName() const override { return kTypeName; }
    ~InstanceAssets() override;

    // Takes over one reference of the handle.
    void Hold(AsyncOperationHandle<> handle);
    std::size_t count() const { return m_Handles.size(); }
    void CopyFrom(const InstanceAssets& source, const CloneMap& map);

    static void RegisterType();

private:
    std::vector<AsyncOperationHandle<>> m_Handles;
    std::uint64_t m_Epoch = 0;
};

}  // namespace engine::content
