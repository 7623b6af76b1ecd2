/*
 * Keeps string entries in one encrypted file, with the key in a second file of the same folder.
 * Get, Set and Delete take the object's lock and then work on the whole set: Load reads, decrypts
 * and parses it into a map, and Save turns the map into JSON, encrypts it and replaces the file.
 * Nothing is cached between calls, so each one goes back to disk. The process-wide current store
 * has a separate lock.
 */
#include "engine/device/CredentialStore.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"

namespace engine::device {

namespace {
constexpr std::size_t kKeySize = 32, kIvSize = 12, kTagSize = 16;
// 1 MiB; ReadAll accepts a file of exactly this size and refuses anything larger.
constexpr std::size_t kMaxFileSize = 1 << 20;

std::mutex s_CurrentLock;
std::shared_ptr<CredentialStore> s_Current;

bool ReadAll(const std::filesystem::path& file, std::string& out) {
    std::error_code ec;
    // Checking the size first bounds how much is read into memory. A missing file sets ec and so
    // fails here too.
    auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxFileSize) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

// Owner-only temporary file beside the target, synced, then renamed into place.
bool WritePrivateAtomically(const std::filesystem::path& file, const std::string& bytes) {
    std::error_code ec;
    // The error is ignored because a folder that could not be created makes the open below fail.
    std::filesystem::create_directories(file.parent_path(), ec);
    auto temp = file;
    // Appends to the name itself, giving credentials.bin.tmp in the same folder; rename needs both
    // names on one file system.
    temp += ".tmp";
    // The mode given here counts only when the file is created; a leftover temporary file keeps
    // its old mode, hence the fchmod that follows.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::fchmod(fd, 0600);
    std::size_t written = 0;
    // write may take fewer bytes than offered, so the loop goes on from where it stopped. An error
    // or zero leaves written short, which fails the check below.
    while (written < bytes.size()) {
        auto n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    // Syncing before the rename keeps the final name from pointing at contents that have not
    // reached the disk.
    bool ok = written == bytes.size() && ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even when an earlier step failed.
    ok = ::close(fd) == 0 && ok;
    // rename swaps the file in one step, so a reader opens either the old contents or the new,
    // never a partial file.
    if (ok) ok = ::rename(temp.c_str(), file.c_str()) == 0;
    if (!ok) std::filesystem::remove(temp, ec);
    return ok;
}

// Frees the OpenSSL context on every return path. Creation can fail, so users test ctx before use;
// freeing a null context does nothing.
struct CipherContext {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

// Produces IV, ciphertext and tag in that order. GCM ciphertext is as long as its input, so 100
// plain bytes become 12 + 100 + 16 = 128.
bool Encrypt(const std::string& key, const std::string& plain, std::string& out) {
    unsigned char iv[kIvSize];
    // A fresh IV for each call is essential: GCM loses its protection when an IV repeats under the
    // same key.
    if (RAND_bytes(iv, sizeof iv) != 1) return false;
    CipherContext c;
    if (!c.ctx) return false;
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    std::string cipher(plain.size() + 16, '\0');
    int len = 0, total = 0;
    // The cipher is chosen first, then the IV length, and only then are key and IV supplied, since
    // the length setting applies to the chosen cipher.
    if (EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kIvSize, nullptr) != 1 ||
        EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, k, iv) != 1 ||
        EVP_EncryptUpdate(c.ctx, reinterpret_cast<unsigned char*>(cipher.data()), &len,
                          reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size())) != 1)
        return false;
    total = len;
    if (EVP_EncryptFinal_ex(c.ctx, reinterpret_cast<unsigned char*>(cipher.data()) + total, &len) != 1) return false;
    total += len;
    unsigned char tag[kTagSize];
    // The tag exists only after the final step has succeeded.
    if (EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, tag) != 1) return false;
    out.assign(reinterpret_cast<char*>(iv), kIvSize);
    out.append(cipher.data(), static_cast<std::size_t>(total));
    out.append(reinterpret_cast<char*>(tag), kTagSize);
    return true;
}

// Reverses Encrypt's layout. On false, plain may hold unverified bytes and must not be used.
bool Decrypt(const std::string& key, const std::string& data, std::string& plain) {
    // The shortest valid input is 28 bytes, an IV and a tag around empty ciphertext; the check
    // also keeps the subtraction below from wrapping.
    if (data.size() < kIvSize + kTagSize) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const std::size_t cipherSize = data.size() - kIvSize - kTagSize;
    CipherContext c;
    if (!c.ctx) return false;
    plain.assign(cipherSize + 16, '\0');
    int len = 0, total = 0;
    unsigned char tag[kTagSize];
    // For 128 bytes of data cipherSize is 100, so the tag starts at offset 112.
    std::copy(bytes + kIvSize + cipherSize, bytes + data.size(), tag);
    if (EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kIvSize, nullptr) != 1 ||
        EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.data()), bytes) != 1 ||
        EVP_DecryptUpdate(c.ctx, reinterpret_cast<unsigned char*>(plain.data()), &len, bytes + kIvSize,
                          static_cast<int>(cipherSize)) != 1)
        return false;
    total = len;
    if (EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, tag) != 1) return false;
    // This step compares the tag, so a wrong key or altered data fails here, after the bytes were
    // already decrypted.
    if (EVP_DecryptFinal_ex(c.ctx, reinterpret_cast<unsigned char*>(plain.data()) + total, &len) != 1) return false;
    total += len;
    plain.resize(static_cast<std::size_t>(total));
    return true;
}
}  // namespace

// Returns a shared pointer, so a caller's store stays alive even if another is installed
// meanwhile.
std::shared_ptr<CredentialStore> CredentialStore::Current() {
    std::lock_guard lock(s_CurrentLock);
    return s_Current;
}

void CredentialStore::SetCurrent(std::shared_ptr<CredentialStore> store) {
    std::lock_guard lock(s_CurrentLock);
    // Dropping the last reference to the previous store destroys it under the lock, so a store's
    // destructor must not call Current or SetCurrent.
    s_Current = std::move(store);
}

FileCredentialStore::FileCredentialStore(std::filesystem::path folder) : m_Folder(std::move(folder)) {}

// Reads the key, accepting exactly 32 bytes. Only Save passes create, so reading never writes a
// key file.
bool FileCredentialStore::LoadKey(std::string& key, bool create) {
    auto file = m_Folder / kKeyFileName;
    if (ReadAll(file, key) && key.size() == kKeySize) return true;
    if (!create) return false;
    key.assign(kKeySize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), static_cast<int>(kKeySize)) != 1) return false;
    return WritePrivateAtomically(file, key);
}

// Expects the caller to hold m_Lock. A file that does not exist yet is the normal first state and
// gives an empty map without a warning.
std::map<std::string, std::string> FileCredentialStore::Load() {
    auto file = m_Folder / kFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    std::string key, data, plain;
    // Evaluation stops at the first failure, so Decrypt sees only a full-length key and data that
    // was read completely.
    if (!LoadKey(key, false) || !ReadAll(file, data) || !Decrypt(key, data, plain)) {
        Debug::LogWarning("The credential store cannot be read and is treated as empty");
        return {};
    }
    // With exceptions turned off, bad JSON yields a discarded value, which fails the object test
    // below.
    auto json = nlohmann::json::parse(plain, nullptr, false);
    if (!json.is_object()) {
        Debug::LogWarning("The credential store holds no entries it can read and is treated as empty");
        return {};
    }
    std::map<std::string, std::string> entries;
    for (auto& [k, v] : json.items())
        if (v.is_string()) entries[k] = v.get<std::string>();
    return entries;
}

bool FileCredentialStore::Save(const std::map<std::string, std::string>& entries) {
    std::string key, data;
    if (!LoadKey(key, true)) {
        Debug::LogError("The credential store has no key and cannot be written");
        return false;
    }
    // An empty map becomes an empty JSON object, which Load still accepts.
    nlohmann::json json = entries;
    if (!Encrypt(key, json.dump(), data) || !WritePrivateAtomically(m_Folder / kFileName, data)) {
        Debug::LogError("The credential store cannot be written");
        return false;
    }
    return true;
}

std::optional<std::string> FileCredentialStore::Get(const std::string& key) {
    std::lock_guard lock(m_Lock);
    auto entries = Load();
    auto it = entries.find(key);
    if (it == entries.end()) return std::nullopt;
    return it->second;
}

// The lock spans both load and save, so two threads setting different keys through this object
// cannot overwrite each other's change.
bool FileCredentialStore::Set(const std::string& key, const std::string& value) {
    std::lock_guard lock(m_Lock);
    auto entries = Load();
    entries[key] = value;
    return Save(entries);
}

bool FileCredentialStore::Delete(const std::string& key) {
    std::lock_guard lock(m_Lock);
    auto entries = Load();
    // Deleting an absent key counts as success and leaves the file untouched.
    if (!entries.erase(key)) return true;
    return Save(entries);
}

}  // namespace engine::device
