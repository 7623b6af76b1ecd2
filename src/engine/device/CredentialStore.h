#pragma once
// Protected storage for secrets (sign-in tokens, account ids). Values are never logged.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace engine::device {

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    virtual std::optional<std::string> Get(const std::string& key) = 0;
    // False when the value could not be stored; the old value stays.
    virtual bool Set(const std::string& key, const std::string& value) = 0;
    virtual bool Delete(const std::string& key) = 0;

    // The host's store; none until one is installed.
    static std::shared_ptr<CredentialStore> Current();
    static void SetCurrent(std::shared_ptr<CredentialStore> store);
};

// The host's backend: one file of entries under AES-256-GCM with a random key kept in a
// second file, both owner-only and replaced atomically. An unreadable or tampered file
// reads as empty (logged without its contents).
class FileCredentialStore : public CredentialStore {
public:
    static constexpr const char* kFileName = "credentials.bin";
    static constexpr const char* kKeyFileName = "credentials.key";

    explicit FileCredentialStore(std::filesystem::path folder);

    std::optional<std::string> Get(const std::string& key) override;
    bool Set(const std::string& key, const std::string& value) override;
    bool Delete(const std::string& key) override;

private:
    std::map<std::string, std::string> Load();
    bool Save(const std::map<std::string, std::string>& entries);
    bool LoadKey(std::string& key, bool create);

    std::mutex m_Lock;
    std::filesystem::path m_Folder;
};

}  // namespace engine::device
