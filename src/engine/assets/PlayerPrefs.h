#pragma once
// The preference store: string, int and float values by key, kept in one JSON file that
// Save replaces atomically.
#include <filesystem>
#include <string>

namespace engine {

class PlayerPrefs {
public:
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the store now; false (logged) when the file cannot be written.
    static bool Save();

    // Binds the store to a file and reads it; an unreadable file starts an empty store.
    static void Open(const std::filesystem::path& file);
    // Saves pending changes and forgets the file.
    static void Close();
};

}  // namespace engine
