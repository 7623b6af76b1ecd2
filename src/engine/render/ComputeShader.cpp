/*
 * Keeps kernels in one table keyed by shader path and runs them as plain function calls. A shader
 * object stores its path and the values set on it, and looks its kernel list up again on each use,
 * so a kernel registered later reaches shaders already loaded. Callers register first, turn a name
 * into an index, bind values, then dispatch; the kernel reads those values back through its
 * context. Dispatches of all shaders share one log.
 */
#include "engine/render/ComputeShader.h"

#include <exception>
#include <utility>

#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace engine::render {

namespace {
using KernelList = std::vector<std::pair<std::string, ComputeKernel>>;
// A local static is built on first use, so kernels can be registered from other static
// initialisers whatever order those run in.
std::map<std::string, KernelList>& Kernels() {
    static std::map<std::string, KernelList> s_Kernels;
    return s_Kernels;
}
std::vector<ComputeDispatch>& Dispatches() {
    static std::vector<ComputeDispatch> s_Dispatches;
    return s_Dispatches;
}
const KernelList* KernelsOf(const std::string& path) {
    auto it = Kernels().find(path);
    return it == Kernels().end() ? nullptr : &it->second;
}
}  // namespace

void ComputeShader::RegisterKernel(const std::string& path, const std::string& kernelName, ComputeKernel kernel) {
    KernelList& list = Kernels()[path];
    bool replaced = false;
    for (auto& [name, fn] : list)
        if (name == kernelName) {
            // Replacing in place keeps the kernel's position. Indices returned by FindKernel, and
            // the textures and buffers bound under them, therefore still refer to the same name.
            fn = kernel;
            replaced = true;
        }
    if (!replaced) list.emplace_back(kernelName, std::move(kernel));
    // The factory holds its own copy of the path because it is called after this function has
    // returned.
    Resources::RegisterBuiltin(path, [path] {
        auto* shader = Object::Create<ComputeShader>();
        shader->m_Path = path;
        return shader;
    });
}

void ComputeShader::UnregisterShader(const std::string& path) {
    Kernels().erase(path);
    Resources::UnregisterBuiltin(path);
}

int ComputeShader::FindKernel(const std::string& name) const {
    const KernelList* list = KernelsOf(m_Path);
    if (!list) return -1;
    for (std::size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].first == name) return static_cast<int>(i);
    return -1;
}

void ComputeShader::SetTexture(int kernel, const std::string& name, Texture* texture) {
    const KernelList* list = KernelsOf(m_Path);
    if (!list || kernel < 0 || static_cast<std::size_t>(kernel) >= list->size()) {
        Debug::LogFormat(LogType::Error, "ComputeShader '{0}': no kernel {1} to set texture {2} on", this->name(), kernel, name);
        return;
    }
    m_Textures[kernel][name] = ObjRef<Texture>(texture);
}

void ComputeShader::SetBuffer(int kernel, const std::string& name, std::shared_ptr<ComputeBuffer> buffer) {
    const KernelList* list = KernelsOf(m_Path);
    if (!list || kernel < 0 || static_cast<std::size_t>(kernel) >= list->size()) {
        Debug::LogFormat(LogType::Error, "ComputeShader '{0}': no kernel {1} to set buffer {2} on", this->name(), kernel, name);
        return;
    }
    m_Buffers[kernel][name] = std::move(buffer);
}

void ComputeShader::Dispatch(int kernel, int x, int y, int z) {
    const KernelList* list = KernelsOf(m_Path);
    if (!list || kernel < 0 || static_cast<std::size_t>(kernel) >= list->size()) {
        Debug::LogFormat(LogType::Error, "ComputeShader '{0}': no kernel {1} to dispatch", name(), kernel);
        return;
    }
    if (x < 1 || y < 1 || z < 1 || x > kMaxGroups || y > kMaxGroups || z > kMaxGroups) {
        Debug::LogFormat(LogType::Error, "ComputeShader '{0}': {1} x {2} x {3} thread groups cannot be dispatched", name(), x, y, z);
        return;
    }
    // A copy: a kernel may register kernels of its own.
    const std::string kernelName = (*list)[static_cast<std::size_t>(kernel)].first;
    const ComputeKernel fn = (*list)[static_cast<std::size_t>(kernel)].second;
    const long long frame = Time::frameCount();
    auto& log = Dispatches();
    // The log holds one frame at a time, so checking the last entry is enough: after three
    // dispatches in frame 10, the first one in frame 11 drops all three.
    if (!log.empty() && log.back().frame != frame) log.clear();
    // Recorded before the kernel runs, so a dispatch whose kernel is empty or throws still appears
    // in the log, while one refused by the checks above does not.
    log.push_back({name(), kernelName, x, y, z, frame});
    if (!fn) return;
    try {
        // Groups run one after another with x changing fastest: 2 x 2 x 1 visits (0,0,0), (1,0,0),
        // (0,1,0), (1,1,0). An exception skips the remaining groups, and what earlier groups wrote
        // stays.
        for (int gz = 0; gz < z; ++gz)
            for (int gy = 0; gy < y; ++gy)
                for (int gx = 0; gx < x; ++gx) fn(ComputeKernelContext{*this, kernel, gx, gy, gz, x, y, z});
    } catch (const std::exception& e) {
        Debug::LogFormat(LogType::Error, "ComputeShader '{0}': kernel {1} failed: {2}", name(), kernelName, e.what());
    }
}

std::vector<ComputeDispatch> ComputeShader::dispatchesThisFrame() {
    std::vector<ComputeDispatch> out;
    // The log is emptied only by a later dispatch or ClearDispatches, so in a frame without
    // dispatches it can still hold older entries, which are filtered out here.
    for (const ComputeDispatch& d : Dispatches())
        if (d.frame == Time::frameCount()) out.push_back(d);
    return out;
}

void ComputeShader::ClearDispatches() { Dispatches().clear(); }

int ComputeKernelContext::GetInt(const std::string& name) const {
    auto it = shader.m_Ints.find(name);
    return it == shader.m_Ints.end() ? 0 : it->second;
}

float ComputeKernelContext::GetFloat(const std::string& name) const {
    auto it = shader.m_Floats.find(name);
    return it == shader.m_Floats.end() ? 0.0f : it->second;
}

Texture* ComputeKernelContext::GetTexture(const std::string& name) const {
    // Bindings are looked up under the running kernel's index, so a texture set for kernel 0 reads
    // as null in kernel 1, unlike ints and floats, which all kernels of the shader share.
    auto k = shader.m_Textures.find(kernel);
    if (k == shader.m_Textures.end()) return nullptr;
    auto it = k->second.find(name);
    return it == k->second.end() ? nullptr : it->second.Get();
}

ComputeBuffer* ComputeKernelContext::GetBuffer(const std::string& name) const {
    auto k = shader.m_Buffers.find(kernel);
    if (k == shader.m_Buffers.end()) return nullptr;
    auto it = k->second.find(name);
    return it == k->second.end() ? nullptr : it->second.get();
}

}  // namespace engine::render
