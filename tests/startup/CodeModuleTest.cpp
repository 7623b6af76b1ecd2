/*
 * Checks that a code module runs when its signature verifies against the public key given to the
 * loader, and is refused when it is unsigned, signed by another key or altered. Each KeyPair
 * generates its own RSA key, exports the public half as the loader's key blob and signs bytes with
 * the private half. The module shows that it ran through an environment variable, which the test
 * clears first and reads after loading.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <cstdlib>
#include <memory>

#include "engine/assets/AtomicFile.h"
#include "lua/loader/RsaPublicKeyBlob.h"
#include "startup/procedures/CodeModuleLoader.h"
#include "support/LogCapture.h"

namespace CV {
namespace {

struct KeyPair {
    std::shared_ptr<EVP_PKEY> key{EVP_RSA_gen(1024), EVP_PKEY_free};
    std::string Blob() const {
        BIGNUM* n = nullptr;
        // OpenSSL allocates the BIGNUM for the caller, which is why it is freed below once the
        // modulus has been copied out.
        EVP_PKEY_get_bn_param(key.get(), "n", &n);
        Lua::RsaPublicKey pub;
        pub.modulus.resize(static_cast<std::size_t>(BN_num_bytes(n)));
        BN_bn2bin(n, reinterpret_cast<unsigned char*>(pub.modulus.data()));
        pub.exponent = 65537;
        BN_free(n);
        return Lua::EncodeRsaPublicKeyBlob(pub);  // already Base64 text
    }
    std::string Sign(std::string_view bytes) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key.get());
        std::size_t length = 0;
        // With a null buffer this call just reports the signature size; the second call fills the
        // string allocated from it.
        EVP_DigestSign(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        std::string signature(length, '\0');
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        return signature;
    }
};

TEST(CodeModuleLoader, LoadsOnlyModulesWhoseSignatureVerifies) {
    std::string module;
    ASSERT_TRUE(engine::ReadFile(CV_TEST_CODE_MODULE, module));
    KeyPair trusted, other;
    testing_support::LogCapture log;
    CodeModuleLoader loader(trusted.Blob());
    ::unsetenv("CV_TEST_CODE_MODULE");

    std::string tampered = module;
    // XOR with a non-zero value is certain to change the byte, so the module no longer matches the
    // signature made over the original.
    tampered[tampered.size() / 2] ^= 0x5a;
    struct Case { const char* name; std::string bytes; std::string signature; };
    const Case refused[] = {
        {"unsigned", module, ""},
        {"foreign", module, other.Sign(module)},
        {"tampered", tampered, trusted.Sign(module)},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(loader.Load(c.name, c.bytes, c.signature)) << c.name;
        EXPECT_TRUE(log.Contains(std::string("code module ") + c.name + " refused")) << c.name;
    }
    // Still unset after three refusals: no code of a refused module has run.
    EXPECT_EQ(std::getenv("CV_TEST_CODE_MODULE"), nullptr);

    EXPECT_TRUE(loader.Load("good", module, trusted.Sign(module)));
    ASSERT_NE(std::getenv("CV_TEST_CODE_MODULE"), nullptr);
    EXPECT_STREQ(std::getenv("CV_TEST_CODE_MODULE"), "HTAssembly Enter");
    // The three refused modules are not counted.
    EXPECT_EQ(loader.loadedCount(), 1);

    CodeModuleLoader noKey("");
    EXPECT_FALSE(noKey.Load("good", module, trusted.Sign(module)));
}

}  // namespace
}  // namespace CV
