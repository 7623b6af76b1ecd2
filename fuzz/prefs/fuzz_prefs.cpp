// prefs.json, the preference store. Whatever the store keeps from a file it must read back
// as the file gave it, and saving then opening again must keep every value.
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "engine/assets/PlayerPrefs.h"
#include "engine/core/Application.h"
#include "engine/core/JsonText.h"
#include "support/FuzzSupport.h"

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each entry of the file that the store kept must read back unchanged.
void CheckKept(const nlohmann::json& file) {
    using engine::PlayerPrefs;
    for (auto it = file.begin(); it != file.end(); ++it) {
        const std::string& key = it.key();
        const auto& entry = it.value();
        if (!entry.is_object() || entry.size() != 1 || !PlayerPrefs::HasKey(key)) continue;
        if (auto v = entry.find("int"); v != entry.end() && v->is_number_integer()) {
            long long stored = PlayerPrefs::GetInt(key, 0);
            bool same = v->is_number_unsigned() ? v->get<unsigned long long>() == static_cast<unsigned long long>(stored) && stored >= 0
                                                : v->get<long long>() == stored;
            if (!same) fuzz::Broken("an int preference reads back as another value");
        } else if (auto f = entry.find("float"); f != entry.end() && f->is_number()) {
            double given = f->get<double>();
            float stored = PlayerPrefs::GetFloat(key, 0);
            if (!std::isfinite(stored) || std::fabs(given) > std::numeric_limits<float>::max() ||
                stored != static_cast<float>(given))
                fuzz::Broken("a float preference reads back as another value");
        } else if (auto s = entry.find("string"); s != entry.end() && s->is_string()) {
            if (PlayerPrefs::GetString(key, "") != s->get<std::string>()) fuzz::Broken("a string preference reads back as another text");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    using engine::PlayerPrefs;
    auto file = engine::Application::prefsPath();
    fuzz::WriteFile(file, fuzz::Text(data, size));
    PlayerPrefs::Open(file);
    std::string error;
    auto given = engine::ParseJson(fuzz::Text(data, size), error);
    if (given.is_object()) CheckKept(given);
    // Saved and opened again, the store must hold the same values.
    PlayerPrefs::SetString("fuzz-dirty", "1");
    PlayerPrefs::DeleteKey("fuzz-dirty");
    PlayerPrefs::Save();
    std::string first = ReadAll(file);
    PlayerPrefs::Open(file);
    PlayerPrefs::SetString("fuzz-dirty", "1");
    PlayerPrefs::DeleteKey("fuzz-dirty");
    PlayerPrefs::Save();
    if (ReadAll(file) != first) fuzz::Broken("saving and opening the preferences again changed them");
    PlayerPrefs::Close();
    return 0;
}
