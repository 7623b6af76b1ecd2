#include "startup/procedures/CodeModuleLoader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Debug.h"
#include "lua/loader/LuaSignatureLoader.h"

namespace CV {

CodeModuleLoader::CodeModuleLoader(std::string_view publicKeyBlob) {
    try {
        if (!publicKeyBlob.empty()) m_Verifier = std::make_unique<Lua::LuaSignatureLoader>(
            publicKeyBlob, [](const std::string&) { return std::optional<std::string>(); });
    } catch (const std::exception& e) {
        engine::Debug::LogFormat(engine::LogType::Error, "code modules refused: {0}", e.what());
    }
}

CodeModuleLoader::~CodeModuleLoader() = default;

bool CodeModuleLoader::Load(const std::string& name, std::string_view bytes, std::string_view signature) {
    if (!m_Verifier || !m_Verifier->Verify(bytes, signature)) {
        engine::Debug::LogFormat(engine::LogType::Error, "code module {0} refused: its signature does not verify", name);
        return false;
    }
    // A private folder and file: nobody else may swap the bytes between the check and the load.
    std::string dirTemplate = (std::filesystem::temp_directory_path() / "cvmodule-XXXXXX").string();
    if (!::mkdtemp(dirTemplate.data())) {
        engine::Debug::LogFormat(engine::LogType::Error, "code module {0}: no private folder: {1}", name, std::strerror(errno));
        return false;
    }
    std::filesystem::path file = std::filesystem::path(dirTemplate) / "module.so";
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700);
    bool written = fd >= 0;
    for (std::size_t done = 0; written && done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) written = false;
        else done += static_cast<std::size_t>(n);
    }
    if (fd >= 0) ::close(fd);
    void* handle = written ? ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
    std::string failure = written ? (handle ? "" : std::string(::dlerror())) : "cannot write the module";
    std::error_code ec;
    std::filesystem::remove_all(dirTemplate, ec);
    if (!handle) {
        engine::Debug::LogFormat(engine::LogType::Error, "code module {0} failed to load: {1}", name, failure);
        return false;
    }
    ++m_Loaded;
    return true;
}

}  // namespace CV
