// Loading protected chunks through the client's loader chain (decrypt, then verify the
// signature) against handing out a plain copy of the same source bytes.
#include <benchmark/benchmark.h>
#include <lua.hpp>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <chrono>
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
constexpr std::string_view kKey = "K3y-0f-thirty-two-bytes-for-AES!";
constexpr std::string_view kIV = "iv-sixteen-bytes";

using Store = std::map<std::string, std::string>;

// Lua-looking source of about `size` bytes; each chunk differs.
std::string MakeSource(int index, std::size_t size) {
    std::mt19937 random(static_cast<unsigned>(index));
    std::string source = "local M = {}\n";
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
    std::string sig(128, '\0');
    std::size_t length = sig.size();
    EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key);
    EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &length,
                   reinterpret_cast<const unsigned char*>(chunk.data()), chunk.size());
    return sig;
}

std::string PublicBlob(EVP_PKEY* key) {
    BIGNUM* n = nullptr;
    EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_N, &n);
    CV::Lua::RsaPublicKey publicKey{std::string(128, '\0'), 65537};
    BN_bn2binpad(n, reinterpret_cast<unsigned char*>(publicKey.modulus.data()), 128);
    BN_free(n);
    return CV::Lua::EncodeRsaPublicKeyBlob(publicKey);
}

struct Fixture {
    Store plain;
    Store stored;
    std::string blob;
    std::size_t sourceBytes = 0;

    Fixture() {
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_RSA_gen(1024), EVP_PKEY_free);
        blob = PublicBlob(key.get());
        CV::AESCBCCryptor cryptor(CV::AESCBCCryptor::Mode::Encrypt, kIV, kKey);
        for (int i = 0; i < kChunkCount; ++i) {
            std::string name = "game.module" + std::to_string(i);
            std::string source = MakeSource(i, kChunkSize);
            std::string signedChunk = Sign(key.get(), source) + source;
            auto body = cryptor.Encrypt(
                std::span(reinterpret_cast<const std::uint8_t*>(signedChunk.data()), signedChunk.size()));
            stored[name] = std::string(CV::Lua::kLuaCryptFlag) + std::string(body.begin(), body.end());
            sourceBytes += source.size();
            plain[name] = std::move(source);
        }
    }
};

const Fixture& TheFixture() {
    static const Fixture fixture;
    return fixture;
}

// The chunk store hands out a copy of its bytes, as the real one does.
CV::Lua::LuaLoader CopyFrom(const Store& store) {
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
    for (const auto& [name, unused] : names) {
        std::optional<std::string> chunk = loader(name);
        benchmark::DoNotOptimize(chunk);
        if (!chunk) throw std::runtime_error("missing " + name);
    }
}

void Report(benchmark::State& state, std::size_t sourceBytes) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kChunkCount);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sourceBytes));
    state.counters["s_per_chunk"] = benchmark::Counter(static_cast<double>(state.iterations()) * kChunkCount,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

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
        auto t1 = Clock::now();
        LoadAll(chain, f.plain);
        auto t2 = Clock::now();
        copySeconds += std::chrono::duration<double>(t1 - t0).count();
        chainSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    double chunks = static_cast<double>(state.iterations()) * kChunkCount;
    double megabytes = static_cast<double>(state.iterations()) * static_cast<double>(f.sourceBytes) / 1e6;
    state.counters["ratio_chain_over_copy"] = chainSeconds / copySeconds;
    state.counters["chain_us_per_chunk"] = chainSeconds / chunks * 1e6;
    state.counters["copy_us_per_chunk"] = copySeconds / chunks * 1e6;
    state.counters["chain_MB_per_s"] = megabytes / chainSeconds;
    state.counters["copy_MB_per_s"] = megabytes / copySeconds;
}

// What the chain adds to loading a module: compile the plain source, against the chain's
// output compiled the same way, alternating in one run.
void CompileAll(lua_State* L, const CV::Lua::LuaLoader& loader, const Store& names) {
    for (const auto& [name, unused] : names) {
        std::optional<std::string> chunk = loader(name);
        if (!chunk || luaL_loadbufferx(L, chunk->data(), chunk->size(), name.c_str(), "t") != LUA_OK)
            throw std::runtime_error("cannot compile " + name);
        lua_pop(L, 1);
    }
}

void BM_ChainOverCompile(benchmark::State& state) {
    const Fixture& f = TheFixture();
    CV::Lua::LuaLoader copy = CopyFrom(f.plain);
    CV::Lua::LuaLoader chain = ProtectedChain(f);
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
    state.counters["added_over_compile"] = chainSeconds / compileSeconds - 1.0;
    state.counters["compile_us_per_chunk"] = compileSeconds / (static_cast<double>(state.iterations()) * kChunkCount) * 1e6;
}

BENCHMARK(BM_ChainFreeCopy)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ProtectedChain)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ChainOverCopy)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ChainOverCompile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
