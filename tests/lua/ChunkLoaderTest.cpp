// The loader chain against chunks made here with OpenSSL directly, so the client's code is
// checked against an independent signer, encryptor and blob writer.
#include <gtest/gtest.h>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/lua/Env.h"
#include "lua/loader/Base64.h"
#include "lua/loader/ILuaCustomLoader.h"
#include "lua/loader/LuaBaseLoader.h"
#include "lua/loader/LuaChunkFormat.h"
#include "lua/loader/LuaEncryptionLoader.h"
#include "lua/loader/LuaLoaderChain.h"
#include "lua/loader/LuaSignatureLoader.h"
#include "lua/loader/RsaPublicKeyBlob.h"

namespace CV::Lua {
namespace {

// Exactly 32 bytes for an AES-256 key, and below it 16 for the initial CBC block. Aes hands
// OpenSSL bare pointers, so a shorter text here would be read past its end.
constexpr std::string_view kKey = "K3y-0f-thirty-two-bytes-for-AES!";
constexpr std::string_view kIV = "iv-sixteen-bytes";

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// A 1024-bit modulus makes each signature 128 bytes, the length the stored format and the expected
// messages below are built on.
Key NewKey(unsigned bits = 1024) { return Key(EVP_RSA_gen(bits), EVP_PKEY_free); }

// RSA over SHA-1 with OpenSSL's default PKCS#1 v1.5 padding. The buffer takes the key's largest
// signature size and is then cut to the length reported back, 128 for a 1024-bit key.
std::string Sign(EVP_PKEY* key, std::string_view chunk) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    std::string sig(static_cast<std::size_t>(EVP_PKEY_get_size(key)), '\0');
    std::size_t length = sig.size();
    EXPECT_EQ(EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key), 1);
    EXPECT_EQ(EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &length,
                             reinterpret_cast<const unsigned char*>(chunk.data()), chunk.size()),
              1);
    sig.resize(length);
    return sig;
}

// Raw AES-256-CBC; `pad` false leaves the caller to make whole blocks (for broken padding).
std::string Aes(std::string_view plain, bool pad = true, std::string_view key = kKey) {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                       reinterpret_cast<const unsigned char*>(kIV.data()));
    // Has to follow the init call, which sets up the context this setting applies to.
    EVP_CIPHER_CTX_set_padding(ctx.get(), pad ? 1 : 0);
    // Padding adds 1 to 16 bytes, so one spare block is enough: 136 bytes become 144, and 128 also
    // become 144.
    std::string out(plain.size() + 16, '\0');
    int n = 0, tail = 0;
    EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n,
                      reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()));
    // The final block goes right behind the n bytes already written; the two lengths together give
    // the true size.
    EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + n, &tail);
    out.resize(static_cast<std::size_t>(n + tail));
    return out;
}

// The marker stays readable in front of the ciphertext. Callers sign first and encrypt afterwards,
// so the signature lies inside the encrypted part.
std::string Marked(std::string_view plain) { return std::string(kLuaCryptFlag) + Aes(plain); }

// The CryptoAPI blob written from the key's own numbers, independently of the client's writer.
std::string Blob(EVP_PKEY* key, std::uint32_t exponentOverride = 0) {
    // Starting from null makes OpenSSL allocate both numbers, which is why they are freed at the
    // end.
    BIGNUM* n = nullptr;
    BIGNUM* e = nullptr;
    EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_N, &n);
    EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_E, &e);
    // Sixteen header bytes: type 6, version 2, two reserved zeros, then three little-endian
    // fields, namely the algorithm 0x0000A400, the magic "RSA1" and the bit length 0x0400, which
    // is 1024.
    std::string blob = {6, 2, 0, 0, 0, static_cast<char>(0xA4), 0, 0, 'R', 'S', 'A', '1', 0, 4, 0, 0};
    std::uint32_t exponent = exponentOverride ? exponentOverride : static_cast<std::uint32_t>(BN_get_word(e));
    // Lowest byte first: 65537 is written as 01 00 01 00.
    for (int i = 0; i < 4; ++i) blob.push_back(static_cast<char>((exponent >> (8 * i)) & 0xFF));
    std::string modulus(128, '\0');
    // The modulus is little-endian too, zero-filled to 128 bytes. The blob comes to 16 + 4 + 128 =
    // 148 bytes.
    BN_bn2lebinpad(n, reinterpret_cast<unsigned char*>(modulus.data()), 128);
    blob += modulus;
    BN_free(n);
    BN_free(e);
    return blob;
}

std::string ToBase64(std::string_view bytes) {
    // Four characters for each started group of three bytes, plus one for the terminating zero
    // that EVP_EncodeBlock writes but does not count. A 148-byte blob gives 200 characters in a
    // buffer of 201.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// The chunk store stand-in: module path to bytes.
class MapStore : public ILuaCustomLoader {
public:
    std::map<std::string, std::string> chunks;
    // Hands out a copy and leaves the entry in place, so a module disappears only through
    // RemoveLuaData. An absent path gives nullopt, which is distinct from a stored chunk of length
    // zero.
    std::optional<std::string> GetLuaData(const std::string& path) override {
        auto it = chunks.find(path);
        return it == chunks.end() ? std::nullopt : std::optional(it->second);
    }
    void RemoveLuaData(const std::string& path) override { chunks.erase(path); }
};

class ChunkLoaderTest : public ::testing::Test {
protected:
    // Key generation is slow, so the whole suite shares two pairs. release() passes ownership to
    // the raw statics, and TearDownTestSuite frees them.
    static void SetUpTestSuite() {
        s_Signer = NewKey().release();
        s_Stranger = NewKey().release();
    }
    static void TearDownTestSuite() {
        EVP_PKEY_free(s_Signer);
        EVP_PKEY_free(s_Stranger);
    }

    std::string PublicBlob() const { return ToBase64(Blob(s_Signer)); }

    LuaLoader Chain(bool protect) {
        // The lambda captures the fixture and is asked for the store at load time, so chunks may
        // be added after the chain is built. The chain must not be used once the fixture is gone.
        return BuildLoaderChain(protect, kKey, kIV, PublicBlob(), MakeLuaBaseLoader([this] { return &m_Store; }));
    }

    // The chunk's outcome: its bytes, or the text of the refusal.
    std::string Outcome(bool protect, const std::string& stored) {
        // Each call overwrites the same module and builds a fresh chain, so no case sees the state
        // of another. Only LuaLoaderException turns into text; another exception type escapes and
        // fails the test.
        m_Store.chunks["mod.path"] = stored;
        try {
            std::optional<std::string> chunk = Chain(protect)("mod.path");
            return chunk ? "chunk:" + *chunk : "nothing";
        } catch (const LuaLoaderException& e) {
            return std::string("error:") + e.what();
        }
    }

    static inline EVP_PKEY* s_Signer = nullptr;
    static inline EVP_PKEY* s_Stranger = nullptr;
    MapStore m_Store;
};

// The layout the verifying stage expects: the 128 signature bytes first, then the chunk they
// cover.
std::string SignedBy(EVP_PKEY* key, std::string_view chunk) { return Sign(key, chunk) + std::string(chunk); }

TEST_F(ChunkLoaderTest, OutcomeOfEveryStoredForm) {
    const std::string source = "return { answer = 42 }\n";
    // The explicit length keeps the embedded zeros; built from the pointer alone, the string would
    // end at the first one.
    const std::string binary("\0\x01\xff\0zero\0", 8);
    const std::string good = SignedBy(s_Signer, source);
    std::string tampered = good;
    // Flips one bit of the last byte, turning the newline 0x0A into 0x2A. The signature in front
    // stays intact, so the chunk alone no longer matches it.
    tampered.back() ^= 0x20;
    const std::string oneByte = SignedBy(s_Signer, "x");
    const std::string exactly128 = Sign(s_Signer, "");
    const std::string below128 = exactly128.substr(0, 127);

    struct Case {
        const char* name;
        bool protect;
        std::string stored;
        std::string expected;
    };
    // With protection on, the length is judged after any decryption and before the signature. The
    // 23-byte plain source is therefore "too short", while 200 dashes plus the source are long
    // enough for the first 128 to be tried as a signature and found invalid. With protection off,
    // the bytes come back exactly as stored.
    const std::string invalid = "error:mod.path has invalid signature!";
    const std::string tooShort = "error:mod.path length less than 128!";
    const Case cases[] = {
        {"on, unmarked, good signature", true, good, "chunk:" + source},
        {"on, marked, good signature", true, Marked(good), "chunk:" + source},
        {"on, unmarked, signed by another key", true, SignedBy(s_Stranger, source), invalid},
        {"on, marked, signed by another key", true, Marked(SignedBy(s_Stranger, source)), invalid},
        {"on, unmarked, chunk changed after signing", true, tampered, invalid},
        {"on, marked, chunk changed after signing", true, Marked(tampered), invalid},
        {"on, marked but never signed: encryption is no excuse", true, Marked(std::string(200, '-') + source),
         invalid},
        {"on, unmarked, plain source", true, source, tooShort},
        {"on, unmarked, exactly 128 bytes gives the empty chunk", true, exactly128, "chunk:"},
        {"on, marked, exactly 128 bytes gives the empty chunk", true, Marked(exactly128), "chunk:"},
        {"on, unmarked, 127 bytes", true, below128, tooShort},
        {"on, marked, 127 bytes after decryption", true, Marked(below128), tooShort},
        {"on, unmarked, 129 bytes", true, oneByte, "chunk:x"},
        {"on, marked, 129 bytes", true, Marked(oneByte), "chunk:x"},
        {"on, empty", true, "", tooShort},
        {"on, a prefix of the marker is no marker", true, "Velm", tooShort},
        {"on, binary bytes with zeros kept", true, Marked(SignedBy(s_Signer, binary)), "chunk:" + binary},
        {"off, plain source", false, source, "chunk:" + source},
        {"off, starts with the marker, used as stored", false, "Velmora = 1\n", "chunk:Velmora = 1\n"},
        {"off, marked ciphertext, used as stored", false, Marked(good), "chunk:" + Marked(good)},
        {"off, signed, signature kept", false, good, "chunk:" + good},
        {"off, short", false, "x=1", "chunk:x=1"},
        {"off, empty", false, "", "chunk:"},
    };
    for (const Case& c : cases) EXPECT_EQ(Outcome(c.protect, c.stored), c.expected) << c.name;
}

TEST_F(ChunkLoaderTest, MarkedChunksThatDoNotDecryptAreRefused) {
    const std::string signedChunk = SignedBy(s_Signer, "return 1");
    // The signed chunk is 128 + 8 = 136 bytes and its ciphertext 144; cutting off 5 leaves 139,
    // which is no multiple of 16. For the bad padding, 8 zero bytes fill up 144 by hand with
    // padding turned off.
    std::string cipher = Aes(signedChunk);
    // Last block decrypts to a final byte of 0: not a PKCS#7 padding.
    std::string badPadding = Aes(signedChunk + std::string(16 - signedChunk.size() % 16, '\0'), false);
    struct Case {
        const char* name;
        std::string stored;
    };
    // The wrong-key case encrypts a fixed text, so it decrypts to the same garbage in each run. A
    // freshly signed chunk would differ every time, and roughly one in 256 would happen to end in
    // valid padding.
    const Case cases[] = {
        {"not a whole number of blocks", std::string(kLuaCryptFlag) + cipher.substr(0, cipher.size() - 5)},
        {"wrong padding", std::string(kLuaCryptFlag) + badPadding},
        {"nothing after the marker", std::string(kLuaCryptFlag)},
        {"another AES key", std::string(kLuaCryptFlag) + Aes(std::string(32, 'p'), false, "another-32-byte-key-for-the-test")},
    };
    for (const Case& c : cases) {
        std::string outcome = Outcome(true, c.stored);
        // Finding the text at position 0 makes this a prefix test; the detail after the colon is
        // left open.
        EXPECT_EQ(outcome.rfind("error:mod.path cannot be decrypted: ", 0), 0u) << c.name << ": " << outcome;
    }
}

TEST_F(ChunkLoaderTest, MissingModuleGivesNothingInBothModes) {
    // Another module is present, so the absence concerns the name asked for and not an empty
    // store. The later stages must pass "nothing" through and not report it as too short.
    m_Store.chunks["other"] = SignedBy(s_Signer, "return 1");
    EXPECT_EQ(Chain(true)("absent"), std::nullopt);
    EXPECT_EQ(Chain(false)("absent"), std::nullopt);
}

TEST_F(ChunkLoaderTest, NoChunkStoreIsReportedByLoaderAndReleaser) {
    for (bool protect : {true, false}) {
        // Building succeeds without a store; the null is noticed only when a module is requested,
        // since the getter runs at that point.
        LuaLoader chain = BuildLoaderChain(protect, kKey, kIV, PublicBlob(), MakeLuaBaseLoader([] {
                                               return static_cast<ILuaCustomLoader*>(nullptr);
                                           }));
        try {
            chain("main");
            ADD_FAILURE() << "no error with protection " << protect;
        } catch (const LuaLoaderException& e) {
            EXPECT_STREQ(e.what(), "LuaManager.luaCustomLoader is null.");
        }
    }
    auto release = MakeLuaByteReleaser([] { return static_cast<ILuaCustomLoader*>(nullptr); });
    EXPECT_THROW(release("main"), LuaLoaderException);
}

TEST_F(ChunkLoaderTest, ChainNeverDropsBytesAndTheReleaserDoes) {
    m_Store.chunks["bad"] = SignedBy(s_Stranger, "return 1");
    m_Store.chunks["good"] = SignedBy(s_Signer, "return 2");
    // One chain serves all the calls below, so a stage that changed its own state or the store on
    // a load would show up as a different second result.
    LuaLoader chain = Chain(true);
    // A refused module fails the same way every time: its bytes stay.
    for (int i = 0; i < 2; ++i) EXPECT_THROW(chain("bad"), LuaLoaderException);
    EXPECT_EQ(chain("good"), "return 2");
    EXPECT_EQ(chain("good"), "return 2");
    // Dropping bytes is the releaser's task alone. It removes just the named module, which the
    // last check confirms for "bad".
    MakeLuaByteReleaser([this] { return &m_Store; })("good");
    EXPECT_EQ(chain("good"), std::nullopt);
    EXPECT_EQ(m_Store.chunks.count("bad"), 1u);
}

TEST_F(ChunkLoaderTest, ConvertedStagesOutliveTheirObjects) {
    m_Store.chunks["m"] = Marked(SignedBy(s_Signer, "return 3"));
    LuaLoader loader;
    {
        // The inner block destroys both stage objects before the loader runs. The converted loader
        // must therefore hold the key, the public key and the stage beneath it by itself; a
        // reference back to either object would dangle here.
        LuaEncryptionLoader decrypt(kIV, kKey, kLuaCryptFlag, MakeLuaBaseLoader([this] { return &m_Store; }));
        LuaSignatureLoader verify(PublicBlob(), decrypt);
        loader = verify;
    }
    EXPECT_EQ(loader("m"), "return 3");
}

TEST_F(ChunkLoaderTest, IsEncryptedFollowsTheFlag) {
    auto none = [](const std::string&) { return std::optional<std::string>(); };
    LuaEncryptionLoader marked(kIV, kKey, kLuaCryptFlag, none);
    // The marker alone already counts as encrypted. The comparison covers the full marker from the
    // first byte and respects case, so six of its seven letters or a lower-case start do not
    // match.
    EXPECT_TRUE(marked.IsEncrypted("Velmora"));
    EXPECT_TRUE(marked.IsEncrypted("Velmora\x01\x02"));
    EXPECT_FALSE(marked.IsEncrypted("Velmor"));
    EXPECT_FALSE(marked.IsEncrypted("velmora..."));
    EXPECT_FALSE(marked.IsEncrypted(""));
    LuaEncryptionLoader everything(kIV, kKey, "", none);
    EXPECT_TRUE(everything.IsEncrypted(""));
    EXPECT_TRUE(everything.IsEncrypted("anything"));
}

TEST_F(ChunkLoaderTest, KeyAndIVOfWrongLengthAreRefusedOnlyWithProtection) {
    auto base = MakeLuaBaseLoader([this] { return &m_Store; });
    struct Case {
        std::string key, iv;
    };
    const Case bad[] = {{std::string(31, 'k'), std::string(kIV)}, {std::string(33, 'k'), std::string(kIV)},
                        {std::string(16, 'k'), std::string(kIV)},  // AES-128 is not the chunk format
                        {std::string(kKey), std::string(15, 'v')}, {std::string(kKey), std::string(17, 'v')},
                        {"", ""}};
    for (const Case& c : bad) {
        // The lengths are checked while the chain is built, so a bad setting shows up before the
        // first module is requested. With protection off, the same key and IV go unused and must
        // not stop the start.
        EXPECT_THROW(BuildLoaderChain(true, c.key, c.iv, PublicBlob(), base), std::invalid_argument)
            << c.key.size() << "/" << c.iv.size();
        EXPECT_NO_THROW(BuildLoaderChain(false, c.key, c.iv, "", base));
    }
}

TEST_F(ChunkLoaderTest, MalformedPublicKeyBlobsAreRefused) {
    const std::string blob = Blob(s_Signer);
    // Changes a single byte by its offset in the header: 0 type, 1 version, 2 reserved, 4 to 7
    // algorithm, 8 to 11 magic, 12 to 15 bit length. Setting byte 13 to 8 makes the length 0x0800,
    // or 2048.
    auto with = [&](std::size_t at, char value) {
        std::string b = blob;
        b[at] = value;
        return ToBase64(b);
    };
    std::string shortModulus = blob;
    // The modulus fills bytes 20 to 147 with its lowest byte first, so 147 is the top one. A top
    // byte of 1 leaves 127 * 8 + 1 = 1017 bits.
    shortModulus[147] = 0x01;  // top byte of the modulus: far below 1024 bits
    std::string evenModulus = blob;
    // Byte 20 is the lowest; clearing its last bit makes the number even, which a product of two
    // odd primes cannot be.
    evenModulus[20] &= static_cast<char>(0xFE);
    std::string b64 = ToBase64(blob);
    struct Case {
        const char* name;
        std::string text;
        const char* reason;  // part of the refusal's text
    };
    // Wrong lengths are reported as such: dropping one character leaves 199, and three extra bytes
    // give 151 bytes or 204 characters. The other texts keep 200 characters, so that each reaches
    // the check named in its reason.
    const Case cases[] = {
        {"empty", "", "200 Base64 characters"},
        {"not Base64", std::string(200, '!'), "not valid Base64"},
        {"one character short", b64.substr(1), "200 Base64 characters"},
        {"padding inside", b64.substr(0, 100) + "=" + b64.substr(101), "not valid Base64"},
        {"longer blob", ToBase64(blob + std::string(3, '\0')), "200 Base64 characters"},
        {"blob type 7", with(0, 7), "blob type"},
        {"version 1", with(1, 1), "version"},
        {"reserved not zero", with(2, 1), "reserved"},
        {"signature algorithm", with(5, 0x24), "0x00002400"},
        {"magic RSA2", with(11, '2'), "magic"},
        {"2048 bits", with(13, 8), "bit length is 2048"},
        {"exponent 3", ToBase64(Blob(s_Signer, 3)), "exponent is 3"},
        {"short modulus", ToBase64(shortModulus), "shorter than 1024 bits"},
        {"even modulus", ToBase64(evenModulus), "even"},
    };
    auto base = MakeLuaBaseLoader([this] { return &m_Store; });
    for (const Case& c : cases) {
        try {
            LuaSignatureLoader stage(c.text, base);
            ADD_FAILURE() << c.name << " was taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
        }
        // The chain has to pass the stage's refusal on and not come up without verification.
        EXPECT_THROW(BuildLoaderChain(true, kKey, kIV, c.text, base), std::invalid_argument) << c.name;
    }
    // Surrounding whitespace of a settings text is harmless.
    EXPECT_NO_THROW(LuaSignatureLoader(" " + b64 + "\n", base));
}

TEST_F(ChunkLoaderTest, BlobRoundTripsAndMatchesTheIndependentWriter) {
    std::string ours = PublicBlob();
    ASSERT_EQ(ours.size(), kRsaPublicKeyBlobTextLength);
    // The input comes from the writer above, so a mistake made alike in the client's own parser
    // and encoder could not cancel out.
    RsaPublicKey key = ParseRsaPublicKeyBlob(ours);
    EXPECT_EQ(key.exponent, 65537u);
    EXPECT_EQ(EncodeRsaPublicKeyBlob(key), ours);
}

TEST_F(ChunkLoaderTest, VerificationSurvivesArbitraryInput) {
    // Verify is called directly, so the stage beneath never has to deliver a chunk.
    LuaSignatureLoader verify(PublicBlob(), [](const std::string&) { return std::optional<std::string>(); });
    // The fixed seed gives the same inputs in each run, so a failure can be repeated.
    std::mt19937 random(7);
    const std::string chunk = "return 1";
    std::vector<std::string> signatures = {"", std::string(1, '\0'), std::string(127, '\xff'), std::string(128, '\0'),
                                           std::string(128, '\xff'), std::string(129, '\x01'),
                                           std::string(4096, 'A')};
    signatures.push_back(ParseRsaPublicKeyBlob(PublicBlob()).modulus);  // equal to n: out of range
    for (int i = 0; i < 200; ++i) {
        // Lengths from 0 to 299 fall on both sides of the 128 that a real signature has.
        std::string s(random() % 300, '\0');
        for (char& c : s) c = static_cast<char>(random());
        signatures.push_back(s);
    }
    for (const std::string& s : signatures) EXPECT_FALSE(verify.Verify(chunk, s)) << s.size();
    // After 208 refusals, a genuine signature must still pass; otherwise a verifier that refuses
    // everything would satisfy the loop. One added space in the chunk is then enough to fail.
    EXPECT_TRUE(verify.Verify(chunk, Sign(s_Signer, chunk)));
    EXPECT_FALSE(verify.Verify(chunk + " ", Sign(s_Signer, chunk)));
}

// Precompiled Lua, to show that a validly signed binary chunk still never runs.
std::string Bytecode(const char* source) {
    // The source is compiled and dumped but never run, so the state needs no libraries.
    lua_State* L = luaL_newstate();
    std::string out;
    EXPECT_EQ(luaL_loadstring(L, source), LUA_OK);
    // lua_dump may deliver the code in several pieces, which the writer appends; returning 0 tells
    // Lua to continue. The lambda captures nothing, so it can serve as a C function pointer, and
    // the string reaches it through the user data argument.
    lua_dump(
        L,
        [](lua_State*, const void* p, size_t size, void* ud) {
            static_cast<std::string*>(ud)->append(static_cast<const char*>(p), size);
            return 0;
        },
        &out, 0);
    lua_close(L);
    return out;
}

// Turns a failure into its text so that tests can search it; success is the empty string.
std::string LuaErrorOf(engine::lua::Env& env, const std::string& code) {
    try {
        env.DoString(code);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST_F(ChunkLoaderTest, RequireThroughTheChainRunsVerifiedTextOnly) {
    engine::lua::Env env;
    LuaLoader chain = Chain(true);
    // Adapts the chain to the environment's loader: a missing module stays "nothing", and a
    // refusal leaves as an exception whose text the checks below find in the script error.
    env.AddLoader([chain](std::string_view name) -> std::optional<engine::lua::Chunk> {
        std::optional<std::string> bytes = chain(std::string(name));
        if (!bytes) return std::nullopt;
        return engine::lua::Chunk{std::move(*bytes), ""};
    });
    auto release = MakeLuaByteReleaser([this] { return &m_Store; });
    env.SetReleaser([release](std::string_view name) { release(std::string(name)); });
    m_Store.chunks["main"] = Marked(SignedBy(s_Signer, "return { answer = 42 }"));
    m_Store.chunks["forged"] = Marked(SignedBy(s_Stranger, "return 1"));
    // Correctly signed, so the chain lets it through; the refusal has to come from the
    // environment, which takes source text only.
    m_Store.chunks["dumped"] = SignedBy(s_Signer, Bytecode("return 7"));

    EXPECT_EQ(LuaErrorOf(env, "assert(require('main').answer == 42)"), "");
    // The bytes are dropped once the module has loaded. The two refused modules keep theirs, as
    // the final checks show.
    EXPECT_EQ(m_Store.chunks.count("main"), 0u);
    // Asking twice shows that a refusal is not remembered as a loaded module and does not turn
    // into "not found".
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_NE(LuaErrorOf(env, "require('forged')").find("forged has invalid signature!"), std::string::npos);
    EXPECT_NE(LuaErrorOf(env, "require('dumped')").find("binary chunk"), std::string::npos);
    EXPECT_EQ(m_Store.chunks.count("forged"), 1u);
    EXPECT_EQ(m_Store.chunks.count("dumped"), 1u);
}

TEST(ChunkBase64, RoundTripsAndIsStrict) {
    std::string bytes;
    // Lengths 0 to 39 run through all three remainders modulo 3, and so through endings with no,
    // one and two padding characters.
    for (int n = 0; n < 40; ++n) {
        EXPECT_EQ(Base64Decode(Base64Encode(bytes)), bytes) << n;
        EXPECT_EQ(Base64Encode(bytes), ToBase64(bytes)) << n;
        // Spreads the values over the byte range, including ones above 127 that are negative where
        // char is signed: 250 first, then 287, which wraps to 31.
        bytes.push_back(static_cast<char>(n * 37 + 250));
    }
    // Decoding must be exact, so that one byte string has one text. In "QR==" the R is 17, binary
    // 010001, and its low four bits belong to no byte; the proper form has Q, 010000. Line breaks
    // and data after padding are refused as well.
    for (const char* bad : {"A", "AB=", "A===", "====", "AB=C", "AB\nC", "QR==" /* stray low bits */, "QUI=QUI="})
        EXPECT_EQ(Base64Decode(bad), std::nullopt) << bad;
    EXPECT_EQ(Base64Decode("QQ=="), "A");
}

}  // namespace
}  // namespace CV::Lua
