#pragma once
// Hot-update code modules: on this host a module is a shared library. One is loaded only
// when a detached signature over its bytes verifies against the configured public key
// (the form the Lua chunks use); its bytes go to a private temporary file that is loaded
// and then unlinked. Loaded modules stay loaded for the life of the process.
#include <memory>
#include <string>
#include <string_view>

namespace CV::Lua {
class LuaSignatureLoader;
}

namespace CV {

class CodeModuleLoader {
public:
    // The name under which a module's signature arrives beside its bytes.
    static std::string SignatureName(const std::string& moduleName) { return moduleName + ".sig"; }

    // `publicKeyBlob` is the Base64 public-key blob; an empty or malformed one refuses every module.
    explicit CodeModuleLoader(std::string_view publicKeyBlob);
    ~CodeModuleLoader();

    // False, with an error naming the module, when the signature does not verify or loading fails.
    bool Load(const std::string& name, std::string_view bytes, std::string_view signature);
    int loadedCount() const { return m_Loaded; }

private:
    std::unique_ptr<Lua::LuaSignatureLoader> m_Verifier;
    int m_Loaded = 0;
};

}  // namespace CV
