#include "startup/update/VersionPackageHashCalculator.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/MainThread.h"

namespace CV {

namespace {
// One read between two looks at the cancel flag.
constexpr std::size_t kReadBytes = 256 * 1024;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
struct DigestFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

std::string Hex(const unsigned char* bytes, unsigned int count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    for (unsigned int i = 0; i < count; ++i) {
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 0xF]);
    }
    return out;
}
}  // namespace

VersionPackageHashCalculator::VersionPackageHashCalculator(std::filesystem::path path)
    : m_Path(std::move(path)), m_State(std::make_shared<State>()) {
    m_Worker = std::thread(&VersionPackageHashCalculator::Run, m_State, m_Path);
}

VersionPackageHashCalculator::~VersionPackageHashCalculator() { Dispose(); }

void VersionPackageHashCalculator::Dispose() {
    Cancel();
    if (m_Worker.joinable()) m_Worker.join();
}

bool VersionPackageHashCalculator::keepWaiting() const {
    return !m_State->delivered && !m_State->cancel.load(std::memory_order_relaxed);
}

float VersionPackageHashCalculator::progress() const {
    auto total = m_State->total.load(std::memory_order_relaxed);
    if (total <= 0) return m_State->delivered ? 1.0f : 0.0f;
    return static_cast<float>(static_cast<double>(m_State->hashed.load(std::memory_order_relaxed)) / static_cast<double>(total));
}

void VersionPackageHashCalculator::Cancel() {
    if (m_State->delivered) return;
    m_State->cancel.store(true, std::memory_order_relaxed);
    if (m_State->error.empty()) m_State->error = "cancelled";
}

void VersionPackageHashCalculator::Run(std::shared_ptr<State> state, std::filesystem::path path) {
    std::string error;
    std::string hash = Compute(*state, path, error);
    if (state->cancel.load(std::memory_order_relaxed)) return;
    engine::MainThread::Post([state, hash = std::move(hash), error = std::move(error)]() mutable {
        if (state->cancel.load(std::memory_order_relaxed)) return;
        state->hash = std::move(hash);
        state->error = std::move(error);
        state->delivered = true;
    });
}

std::string VersionPackageHashCalculator::Compute(State& state, const std::filesystem::path& path, std::string& error) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = engine::Format("cannot open {0} for its MD5", path.string());
        return {};
    }
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    state.total.store(ec ? 0 : static_cast<std::int64_t>(size), std::memory_order_relaxed);
    std::unique_ptr<EVP_MD_CTX, DigestFree> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) {
        error = "MD5 is not available";
        return {};
    }
    std::vector<unsigned char> buffer(kReadBytes);
    for (;;) {
        if (state.cancel.load(std::memory_order_relaxed)) {
            error = "cancelled";
            return {};
        }
        std::size_t n = std::fread(buffer.data(), 1, buffer.size(), file.get());
        if (n > 0 && EVP_DigestUpdate(ctx.get(), buffer.data(), n) != 1) {
            error = "MD5 update failed";
            return {};
        }
        state.hashed.fetch_add(static_cast<std::int64_t>(n), std::memory_order_relaxed);
        if (n < buffer.size()) break;
    }
    if (std::ferror(file.get())) {
        error = engine::Format("cannot read {0} for its MD5", path.string());
        return {};
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) {
        error = "MD5 final failed";
        return {};
    }
    return Hex(digest, length);
}

}  // namespace CV
