// Loading protected chunks through the client's loader chain (decrypt, then verify the
// signature) against handing out a plain copy of the same source bytes, and against the
// same decrypt and verify as plain OpenSSL EVP calls.
#include <benchmark/benchmark.h>
#include <lua.hpp>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <chrono>
#include <ctime>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "framework/utility/AESCBCCryptor.h"
#include "lua/loader/LuaChunkFormat.h"
#include "lua/loader/LuaLoaderChain.h"
#include "lua/loader/RsaPublicKeyBlob.h"

namespace {

constexpr int kChunkCount = 4096;
constexpr std::size_t kChunkSize = 5 * 1024;  // 4,096 of them: 20 MiB of source
// The plain EVP path passes only the data pointers, and AES-256-CBC reads exactly 32 key bytes and
// 16 IV bytes from them. Both texts must keep those lengths.
constexpr std::string_view kKey = "K3y-0f-thirty-two-bytes-for-AES!";
constexpr std::string_view kIV = "iv-sixteen-bytes";

using Store = std::map<std::string, std::string>;

// Lua-looking source of about `size` bytes; each chunk differs.
std::string MakeSource(int index, std::size_t size) {
    // Seeding with the index gives the same text for the same chunk in every run, so results can
    // be compared between runs.
    std::mt19937 random(static_cast<unsigned>(index));
    std::string source = "local M = {}\n";
    // The size is tested before a function is added, so a source ends up to one function longer
    // than asked. A repeated number only redefines a function, which still compiles.
    while (source.size() < size) {
        int n = static_cast<int>(random() % 100000);
        source += "function M.f" + std::to_string(n) + "(a, b)\n  local t = { x = a * " + std::to_string(n % 97) +
                  ", y = \"value " + std::to_string(n) + "\" }\n  return t.x + (b or 0)\nend\n";
    }
    // Whole functions only, so the source also compiles (about `size` bytes).
    return source + "return M\n";
}

std::string Sign(EVP_PKEY* key, std::string_view chunk) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // A 1024-bit RSA signature is 128 bytes. EVP_DigestSign reads length as the room available and
    // writes back the size used, so the key must be of that size.
    std::string sig(128, '\0');
    std::size_t length = sig.size();
    EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key);
    EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &length,
                   reinterpret_cast<const unsigned char*>(chunk.data()), chunk.size());
    return sig;
}

std::string PublicBlob(EVP_PKEY* key) {
    BIGNUM* n = nullptr;
    // OpenSSL allocates the number because n is null; it belongs to this function, which frees it
    // below.
    EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_N, &n);
    CV::Lua::RsaPublicKey publicKey{std::string(128, '\0'), 65537};
    // Padding on the left with zeros keeps the modulus at exactly 128 bytes. The exponent 65537 is
    // the one EVP_RSA_gen uses.
    BN_bn2binpad(n, reinterpret_cast<unsigned char*>(publicKey.modulus.data()), 128);
    BN_free(n);
    return CV::Lua::EncodeRsaPublicKeyBlob(publicKey);
}

// The same modules in two forms under the same names: bare source, and flag followed by the
// encrypted signature and source. One list of names therefore drives both kinds of loader. The
// public key is kept twice, as a blob for the chain and as DER for plain OpenSSL.
struct Fixture {
    Store plain;
    Store stored;
    std::string blob;
    std::string derPublicKey;
    std::size_t sourceBytes = 0;

    Fixture() {
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_RSA_gen(1024), EVP_PKEY_free);
        blob = PublicBlob(key.get());
        unsigned char* der = nullptr;
        // With a null output pointer i2d_PUBKEY allocates the buffer itself, so it has to be
        // released with OPENSSL_free after the copy.
        const int derLength = i2d_PUBKEY(key.get(), &der);
        derPublicKey.assign(reinterpret_cast<const char*>(der), static_cast<std::size_t>(derLength));
        OPENSSL_free(der);
        CV::AESCBCCryptor cryptor(CV::AESCBCCryptor::Mode::Encrypt, kIV, kKey);
        for (int i = 0; i < kChunkCount; ++i) {
            std::string name = "game.module" + std::to_string(i);
            std::string source = MakeSource(i, kChunkSize);
            // The signature covers the bare source and goes in front of it, before encryption. A
            // reader must therefore decrypt first, then split at byte 128.
            std::string signedChunk = Sign(key.get(), source) + source;
            auto body = cryptor.Encrypt(
                std::span(reinterpret_cast<const std::uint8_t*>(signedChunk.data()), signedChunk.size()));
            stored[name] = std::string(CV::Lua::kLuaCryptFlag) + std::string(body.begin(), body.end());
            // Counts source bytes only, without flag, signature or padding, so throughput is
            // comparable across benchmarks. It must come before the move, which gives the string
            // away.
            sourceBytes += source.size();
            plain[name] = std::move(source);
        }
    }
};

const Fixture& TheFixture() {
    // Built on first use and then shared, since signing and encrypting 4,096 chunks is slow. Each
    // benchmark asks for it before its loop, so that work is never timed.
    static const Fixture fixture;
    return fixture;
}

// The chunk store hands out a copy of its bytes, as the real one does.
CV::Lua::LuaLoader CopyFrom(const Store& store) {
    // Holds the store by reference, so the store must outlive the loader. The stores used here sit
    // in the static fixture, which lasts until the program ends.
    return [&store](const std::string& path) -> std::optional<std::string> {
        auto it = store.find(path);
        if (it == store.end()) return std::nullopt;
        return it->second;
    };
}

CV::Lua::LuaLoader ProtectedChain(const Fixture& f) {
    return CV::Lua::BuildLoaderChain(true, kKey, kIV, f.blob, CopyFrom(f.stored));
}

// One pass over every module, as the VM's `require`s would make it.
void LoadAll(const CV::Lua::LuaLoader& loader, const Store& names) {
    // Only the keys are used. The map yields them in sorted order, so every loader sees the same
    // sequence.
    for (const auto& [name, unused] : names) {
        std::optional<std::string> chunk = loader(name);
        benchmark::DoNotOptimize(chunk);
        // A missing chunk stops the run, as a pass that skipped modules would look faster than it
        // is.
        if (!chunk) throw std::runtime_error("missing " + name);
    }
}

void Report(benchmark::State& state, std::size_t sourceBytes) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kChunkCount);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sourceBytes));
    // The rate would be chunks per second; inverting it gives seconds per chunk. Five iterations
    // load 20,480 chunks, so a run of 2 seconds reports about 98 microseconds.
    state.counters["s_per_chunk"] = benchmark::Counter(static_cast<double>(state.iterations()) * kChunkCount,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The floor for the other figures: map lookup and string copy, with no decryption or verification.
void BM_ChainFreeCopy(benchmark::State& state) {
    const Fixture& f = TheFixture();
    CV::Lua::LuaLoader loader = CopyFrom(f.plain);
    for (auto _ : state) LoadAll(loader, f.plain);
    Report(state, f.sourceBytes);
}

void BM_ProtectedChain(benchmark::State& state) {
    const Fixture& f = TheFixture();
    CV::Lua::LuaLoader loader = ProtectedChain(f);
    for (auto _ : state) LoadAll(loader, f.plain);
    Report(state, f.sourceBytes);
}

// Both in one run, alternating, so the ratio holds on a noisy machine.
void BM_ChainOverCopy(benchmark::State& state) {
    const Fixture& f = TheFixture();
    CV::Lua::LuaLoader copy = CopyFrom(f.plain);
    CV::Lua::LuaLoader chain = ProtectedChain(f);
    using Clock = std::chrono::steady_clock;
    double copySeconds = 0, chainSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        LoadAll(copy, f.plain);
        // One reading ends the copy's span and starts the chain's, so no time falls between the
        // two.
        auto t1 = Clock::now();
        LoadAll(chain, f.plain);
        auto t2 = Clock::now();
        copySeconds += std::chrono::duration<double>(t1 - t0).count();
        chainSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    double chunks = static_cast<double>(state.iterations()) * kChunkCount;
    double megabytes = static_cast<double>(state.iterations()) * static_cast<double>(f.sourceBytes) / 1e6;
    // A value of 3 means the chain takes three times as long as the plain copy. The sums cover all
    // iterations, so longer passes weigh more than in an average of ratios.
    state.counters["ratio_chain_over_copy"] = chainSeconds / copySeconds;
    state.counters["chain_us_per_chunk"] = chainSeconds / chunks * 1e6;
    state.counters["copy_us_per_chunk"] = copySeconds / chunks * 1e6;
    state.counters["chain_MB_per_s"] = megabytes / chainSeconds;
    state.counters["copy_MB_per_s"] = megabytes / copySeconds;
}

// The same work as plain OpenSSL EVP calls at their cheapest: the store's copy of the stored
// bytes, one reused cipher context decrypting into a reused buffer, the SHA-1 and one verify
// context made once, the source handed out as one string.
class PlainEvp {
public:
    PlainEvp(const Fixture& f) : m_Store(CopyFrom(f.stored)), m_Cipher(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free),
          m_Key(nullptr, EVP_PKEY_free) {
        std::string der = f.derPublicKey;
        // d2i_PUBKEY moves the pointer past what it reads, so it gets a separate p.
        const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
        m_Key.reset(d2i_PUBKEY(nullptr, &p, static_cast<long>(der.size())));
        if (!m_Key) throw std::runtime_error("no public key");
        m_Verify.reset(EVP_PKEY_CTX_new_from_pkey(nullptr, m_Key.get(), nullptr));
        // Padding and digest can be set only after verify_init has chosen the operation. They stay
        // in the context, so each later verify call needs no set-up. m_Sha1 is already fetched
        // here, because member initialisers run before this body.
        if (!m_Verify || EVP_PKEY_verify_init(m_Verify.get()) != 1 ||
            EVP_PKEY_CTX_set_rsa_padding(m_Verify.get(), RSA_PKCS1_PADDING) != 1 ||
            EVP_PKEY_CTX_set_signature_md(m_Verify.get(), m_Sha1) != 1)
            throw std::runtime_error("no verification context");
    }
    // The one raw OpenSSL handle in the class, so it is freed by hand. The unique_ptr members rule
    // out copying the object, which keeps this to a single free.
    ~PlainEvp() { EVP_MD_free(m_Sha1); }
    // Undoes the fixture's steps in reverse: skip the flag, decrypt, verify the leading signature
    // against the rest, return the rest. An unknown name gives nullopt; a failed decryption or
    // signature throws.
    std::optional<std::string> operator()(const std::string& name) {
        std::optional<std::string> stored = m_Store(name);
        if (!stored) return std::nullopt;
        const auto* in = reinterpret_cast<const unsigned char*>(stored->data()) + CV::Lua::kLuaCryptFlag.size();
        const int inLength = static_cast<int>(stored->size() - CV::Lua::kLuaCryptFlag.size());
        // A decrypt update may write up to one 16-byte block more than its input. Resizing a
        // reused vector allocates only when a chunk is larger than those before it.
        m_Plain.resize(static_cast<std::size_t>(inLength) + 16);
        int n = 0, last = 0;
        // Each chunk was encrypted from the same starting IV, while decrypting moves the context's
        // chaining state on, so key and IV are set again for every chunk.
        if (EVP_DecryptInit_ex(m_Cipher.get(), EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(kKey.data()),
                               reinterpret_cast<const unsigned char*>(kIV.data())) != 1 ||
            EVP_DecryptUpdate(m_Cipher.get(), m_Plain.data(), &n, in, inLength) != 1 ||
            EVP_DecryptFinal_ex(m_Cipher.get(), m_Plain.data() + n, &last) != 1)
            throw std::runtime_error("cannot decrypt " + name);
        // The final call strips the padding, so total is less than the input. A source of 5,200
        // bytes is 5,328 with its signature, which fills 333 blocks; padding adds a whole block,
        // giving 5,344 encrypted bytes and a total of 5,328 again.
        const std::size_t total = static_cast<std::size_t>(n + last);
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int digestLength = 0;
        if (EVP_Digest(m_Plain.data() + 128, total - 128, digest, &digestLength, m_Sha1, nullptr) != 1 ||
            EVP_PKEY_verify(m_Verify.get(), m_Plain.data(), 128, digest, digestLength) != 1)
            throw std::runtime_error("bad signature " + name);
        return std::string(reinterpret_cast<const char*>(m_Plain.data()) + 128, total - 128);
    }

private:
    CV::Lua::LuaLoader m_Store;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> m_Cipher;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_Key;
    // Fetched once, so that hashing does not look the algorithm up again for every chunk.
    EVP_MD* m_Sha1 = EVP_MD_fetch(nullptr, "SHA1", nullptr);
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> m_Verify{nullptr, EVP_PKEY_CTX_free};
    // Working buffer shared by successive calls. The result is copied out of it, so a later call
    // does not disturb strings already returned.
    std::vector<unsigned char> m_Plain;
};

void BM_ChainOverPlainEvp(benchmark::State& state) {
    const Fixture& f = TheFixture();
    PlainEvp plain(f);
    CV::Lua::LuaLoader chain = ProtectedChain(f);
    // The thread's own CPU time: on a loaded machine wall time mostly measures waiting.
    auto cpu = [] {
        timespec t{};
        // Counts the calling thread alone; work done on another thread would not show up.
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    double plainSeconds = 0, chainSeconds = 0;
    for (auto _ : state) {
        const double t0 = cpu();
        // Walks the same names in the same order as LoadAll, so both sides handle identical
        // chunks.
        for (const auto& [name, unused] : f.plain) benchmark::DoNotOptimize(plain(name));
        const double t1 = cpu();
        LoadAll(chain, f.plain);
        const double t2 = cpu();
        plainSeconds += t1 - t0;
        chainSeconds += t2 - t1;
    }
    const double chunks = static_cast<double>(state.iterations()) * kChunkCount;
    state.counters["ratio_chain_over_evp"] = chainSeconds / plainSeconds;
    state.counters["chain_us_per_chunk"] = chainSeconds / chunks * 1e6;
    state.counters["evp_us_per_chunk"] = plainSeconds / chunks * 1e6;
}

// What the chain adds to loading a module: compile the plain source, against the chain's
// output compiled the same way, alternating in one run.
void CompileAll(lua_State* L, const CV::Lua::LuaLoader& loader, const Store& names) {
    for (const auto& [name, unused] : names) {
        std::optional<std::string> chunk = loader(name);
        // Mode "t" accepts source text only and refuses precompiled chunks. The chunk is compiled
        // but never run.
        if (!chunk || luaL_loadbufferx(L, chunk->data(), chunk->size(), name.c_str(), "t") != LUA_OK)
            throw std::runtime_error("cannot compile " + name);
        // Each successful load leaves a function on the stack; popping it keeps the stack level
        // over thousands of chunks and lets Lua collect it.
        lua_pop(L, 1);
    }
}

void BM_ChainOverCompile(benchmark::State& state) {
    const Fixture& f = TheFixture();
    CV::Lua::LuaLoader copy = CopyFrom(f.plain);
    CV::Lua::LuaLoader chain = ProtectedChain(f);
    // One Lua state serves both sides, so neither pays for creating its own.
    std::unique_ptr<lua_State, decltype(&lua_close)> L(luaL_newstate(), lua_close);
    using Clock = std::chrono::steady_clock;
    double compileSeconds = 0, chainSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        CompileAll(L.get(), copy, f.plain);
        auto t1 = Clock::now();
        CompileAll(L.get(), chain, f.plain);
        auto t2 = Clock::now();
        compileSeconds += std::chrono::duration<double>(t1 - t0).count();
        chainSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    // Both sides compile the same source, so the quotient minus one is the chain's extra share:
    // 1.25 seconds against 1 gives 0.25, a quarter more. The compile side also includes the
    // store's plain copy.
    state.counters["added_over_compile"] = chainSeconds / compileSeconds - 1.0;
    state.counters["compile_us_per_chunk"] = compileSeconds / (static_cast<double>(state.iterations()) * kChunkCount) * 1e6;
}

// Fixed iteration counts replace the library's search for a run length, as a single pass already
// covers 4,096 chunks. The compile comparison gets three, since each of its iterations compiles
// every chunk twice.
BENCHMARK(BM_ChainFreeCopy)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ProtectedChain)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ChainOverCopy)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ChainOverPlainEvp)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ChainOverCompile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
