#pragma once
// Compute shaders. Nothing runs on a graphics processor: a shader's kernels are C++ functions
// registered under the shader's built-in path (the stand-in for its compiled code), found by
// Resources::Load<ComputeShader>(path). Dispatch runs the kernel once per thread group on the
// main thread and records the dispatch.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/render/ComputeBuffer.h"
#include "engine/render/Texture.h"

namespace engine::render {

class ComputeShader;

// What a kernel sees for one thread group: the values set on the shader, the group's id and
// the dispatch's group counts.
struct ComputeKernelContext {
    const ComputeShader& shader;
    int kernel;
    int groupX, groupY, groupZ;
    int groupsX, groupsY, groupsZ;
    // Unset values read as 0 or null.
    int GetInt(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    Texture* GetTexture(const std::string& name) const;
    ComputeBuffer* GetBuffer(const std::string& name) const;
};
using ComputeKernel = std::function<void(const ComputeKernelContext&)>;

struct ComputeDispatch {
    std::string shader;
    std::string kernel;
    int x = 0, y = 0, z = 0;
    long long frame = 0;
};

class ComputeShader : public ScriptableObject {
public:
    ENGINE_TYPE_NAME("engine.render.ComputeShader")
    // The most groups a dispatch takes along one axis.
    static constexpr int kMaxGroups = 65535;

    // Adds (or replaces) a kernel of the shader at path; the shader loads from then on.
    static void RegisterKernel(const std::string& path, const std::string& kernelName, ComputeKernel kernel);
    // Forgets the shader's kernels; a loaded shader then has none.
    static void UnregisterShader(const std::string& path);

    const std::string& path() const { return m_Path; }
    // The kernel's index, or -1 when the shader has none of that name.
    int FindKernel(const std::string& name) const;
    bool HasKernel(const std::string& name) const { return FindKernel(name) >= 0; }

    void SetInt(const std::string& name, int value) { m_Ints[name] = value; }
    void SetFloat(const std::string& name, float value) { m_Floats[name] = value; }
    // Textures and buffers are bound per kernel; an index out of range is refused (logged).
    void SetTexture(int kernel, const std::string& name, Texture* texture);
    void SetBuffer(int kernel, const std::string& name, std::shared_ptr<ComputeBuffer> buffer);

    // Runs the kernel for every group of x by y by z. A missing kernel, a count below 1 or above
    // kMaxGroups, or a kernel that throws is logged and ends the dispatch.
    void Dispatch(int kernel, int x, int y, int z);

    // The dispatches of the current frame (older frames are dropped as new ones come).
    static std::vector<ComputeDispatch> dispatchesThisFrame();
    static void ClearDispatches();


private:
    friend struct ComputeKernelContext;
    std::string m_Path;
    std::map<std::string, int> m_Ints;
    std::map<std::string, float> m_Floats;
    std::map<int, std::map<std::string, ObjRef<Texture>>> m_Textures;
    std::map<int, std::map<std::string, std::shared_ptr<ComputeBuffer>>> m_Buffers;
};

}  // namespace engine::render
