#include <gtest/gtest.h>

#include <thread>

#include "engine/assets/PlayerPrefs.h"
#include "engine/device/CredentialStore.h"
#include "engine/device/GameActivity.h"
#include "engine/sdk/FirebaseSdk.h"
#include "framework/utility/Guid.h"
#include "net/services/firebase/FirebaseSystem.h"
#include "support/TestPlayer.h"

namespace {

using namespace Quorv::Firebase;
using engine::device::RecordingGameActivity;
using engine::sdk::DependencyStatus;

struct MemoryStore : engine::device::CredentialStore {
    std::map<std::string, std::string> entries;
    bool failWrites = false;
    std::optional<std::string> Get(const std::string& key) override {
        auto it = entries.find(key);
        return it == entries.end() ? std::nullopt : std::optional(it->second);
    }
    bool Set(const std::string& key, const std::string& value) override {
        if (failWrites) return false;
        entries[key] = value;
        return true;
    }
    bool Delete(const std::string& key) override { return entries.erase(key), true; }
};

struct FirebaseTest : ::testing::Test {
    testing_support::TestPlayer player;
    std::shared_ptr<engine::sdk::RecordingFirebaseSdk> sdk = std::make_shared<engine::sdk::RecordingFirebaseSdk>();
    std::shared_ptr<RecordingGameActivity> activity = std::make_shared<RecordingGameActivity>();
    std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
    FirebaseSystem* system = nullptr;
    std::vector<std::pair<std::shared_ptr<FirebaseSDKUser>, std::optional<std::string>>> logIns;
    engine::Delegate<void(std::shared_ptr<FirebaseSDKUser>, std::optional<std::string>)> onLogIn{
        [this](std::shared_ptr<FirebaseSDKUser> u, std::optional<std::string> e) { logIns.emplace_back(u, e); }};

    FirebaseTest() {
        sdk->token = "tok-1234";
        engine::sdk::FirebaseSdk::SetInstance(sdk);
        engine::device::GameActivity::SetCurrent(activity);
        engine::device::CredentialStore::SetCurrent(store);
        FirebaseManager::ResetToken();
        FirebaseManager::OnLogInCallback.Add(onLogIn);
    }
    ~FirebaseTest() override {
        FirebaseManager::OnLogInCallback.Remove(onLogIn);
        FirebaseManager::set_firebaseSystem(nullptr);
        sdk->Drain();
        activity->Drain();
        FirebaseManager::ResetToken();
        engine::sdk::FirebaseSdk::SetInstance(nullptr);
        engine::device::GameActivity::SetCurrent(nullptr);
        engine::device::CredentialStore::SetCurrent(nullptr);
    }
    void Start() {
        system = CV::SystemBase::Create<FirebaseSystem>();
        system->OnStart();
    }
    // Frames of the system, each after the outside threads have answered.
    void Frames(int n = 4) {
        for (int i = 0; i < n; ++i) {
            sdk->Drain();
            activity->Drain();
            if (system && !system->disposed()) system->OnUpdate();
        }
    }
};

TEST_F(FirebaseTest, DependencyStatusDecidesWhetherMessagingStarts) {
    const std::pair<DependencyStatus, bool> cases[] = {
        {DependencyStatus::Available, true},
        {DependencyStatus::UnavailableMissing, false},
        {DependencyStatus::UnavailableUpdaterequired, false},
    };
    for (auto [status, starts] : cases) {
        sdk->status = status;
        activity->permissionAuthorized = true;
        Start();
        std::vector<std::string> tokens;
        FirebaseManager::GetTokenAsync([&](const std::string& t) { tokens.push_back(t); });
        Frames();
        const char* name = engine::sdk::DependencyStatusName(status);
        EXPECT_EQ(FirebaseManager::App() != nullptr, starts) << name;
        EXPECT_EQ(tokens, starts ? std::vector<std::string>{"tok-1234"} : std::vector<std::string>{}) << name;
        EXPECT_EQ(player.log().Contains(std::string("[Firebase] Could not resolve all Firebase dependencies: ") + name), !starts);
        system->Dispose();
        FirebaseManager::ResetToken();
    }
    EXPECT_FALSE(player.log().Contains("tok-1234")) << "the token never reaches the log";
}

TEST_F(FirebaseTest, TokenArrivesTwiceAndLaterCallersAreAnsweredAtOnce) {
    activity->permissionAuthorized = true;
    Start();
    int calls = 0;
    std::vector<std::string> again;
    FirebaseManager::GetTokenAsync([&](const std::string&) {
        ++calls;
        // Asking again from inside the callback must not deadlock.
        FirebaseManager::GetTokenAsync([&](const std::string& t) { again.push_back(t); });
    });
    FirebaseManager::GetTokenAsync([](const std::string&) { throw std::runtime_error("callback fault"); });
    std::string third;
    FirebaseManager::GetTokenAsync([&](const std::string& t) { third = t; });
    Frames();
    EXPECT_EQ(calls, 1) << "the second arrival finds no waiting callbacks";
    EXPECT_EQ(third, "tok-1234") << "a throwing callback does not stop the others";
    EXPECT_TRUE(player.log().Contains("callback fault"));
    EXPECT_EQ(again, std::vector<std::string>{"tok-1234"});
    EXPECT_EQ(player.log().Count("[Firebase] Received a registration token."), 2u);
    std::string late;
    FirebaseManager::GetTokenAsync([&](const std::string& t) { late = t; });
    EXPECT_EQ(late, "tok-1234");
    auto names = sdk->record.Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "SetTokenRegistrationOnInitEnabled"), 1);
}

TEST_F(FirebaseTest, PermissionAnswers) {
    using Answer = RecordingGameActivity::PermissionAnswer;
    const std::tuple<Answer, bool, bool> cases[] = {
        // answer, messaging starts, refusal remembered
        {Answer::Granted, true, false},
        {Answer::Ignored, true, false},
        {Answer::Denied, false, true},
    };
    for (auto [answer, starts, remembered] : cases) {
        engine::PlayerPrefs::DeleteAll();
        activity->permissionAnswer = answer;
        Start();
        Frames();
        EXPECT_EQ(FirebaseManager::isTokenInitialized(), starts);
        EXPECT_EQ(engine::PlayerPrefs::HasKey(FirebaseSystem::DontAskPermissionTag), remembered);
        system->Dispose();
        FirebaseManager::ResetToken();
    }
    // A refusal is remembered across a restart: no second request.
    activity->record.Clear();
    Start();
    Frames();
    auto names = activity->record.Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "requestNotificationPermission"), 0);
    EXPECT_FALSE(FirebaseManager::isTokenInitialized());
    EXPECT_TRUE(player.log().Contains("[Firebase] FCM Permission Denied."));
}

TEST_F(FirebaseTest, AnswersAfterDisposeAreDropped) {
    activity->permissionAnswer = RecordingGameActivity::PermissionAnswer::Granted;
    Start();
    system->Dispose();
    Frames();  // the dependency answer arrives after the system went
    EXPECT_FALSE(FirebaseManager::isTokenInitialized());
    EXPECT_EQ(FirebaseManager::firebaseSystem(), nullptr);
}

TEST_F(FirebaseTest, SignInResultsComeThroughTheQueue) {
    Start();
    using LogIn = RecordingGameActivity::LogInAnswer;
    activity->logInAnswer = LogIn::Cancel;
    FirebaseManager::LogInGoogle(true);
    activity->logInAnswer = LogIn::Error;
    activity->errorMessage = "no network";
    FirebaseManager::LogInFacebook(false);
    activity->logInAnswer = LogIn::Success;
    activity->user = {"google.com", "id-token", "user-1"};
    FirebaseManager::LogInGoogle(false);
    EXPECT_TRUE(logIns.empty()) << "never inside the call";
    Frames();
    ASSERT_EQ(logIns.size(), 3u);
    EXPECT_EQ(logIns[0].first, nullptr);
    EXPECT_EQ(logIns[0].second, std::nullopt);
    EXPECT_EQ(logIns[1].first, nullptr);
    EXPECT_EQ(logIns[1].second, "no network");
    ASSERT_NE(logIns[2].first, nullptr);
    EXPECT_EQ(logIns[2].first->UserId, "user-1");
    EXPECT_EQ(logIns[2].first->Token, "id-token");
}

TEST_F(FirebaseTest, AnonymousSignInKeepsOneProtectedId) {
    Start();
    FirebaseManager::LogInAnonymously();
    FirebaseManager::LogInAnonymously();
    EXPECT_TRUE(logIns.empty());
    Frames(1);
    ASSERT_EQ(logIns.size(), 2u);
    auto first = logIns[0].first, second = logIns[1].first;
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->UserId, second->UserId);
    EXPECT_EQ(first->UserId, first->Token);
    EXPECT_EQ(first->ProviderId, "anonymous");
    EXPECT_EQ(store->entries.at(FirebaseSystem::ANONYMOUS_USER_ID), first->UserId);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(FirebaseSystem::ANONYMOUS_USER_ID));
    EXPECT_FALSE(player.log().Contains(first->UserId));

    EXPECT_FALSE(FirebaseManager::UpdateAnonymousUser("not-a-guid"));
    EXPECT_FALSE(FirebaseManager::UpdateAnonymousUser(""));
    EXPECT_EQ(store->entries.at(FirebaseSystem::ANONYMOUS_USER_ID), first->UserId);
    EXPECT_TRUE(FirebaseManager::UpdateAnonymousUser("0123456789ABCDEF0123456789ABCDEF"));
    EXPECT_EQ(store->entries.at(FirebaseSystem::ANONYMOUS_USER_ID), "01234567-89ab-cdef-0123-456789abcdef");
    FirebaseManager::ResetAnonymousUser();
    EXPECT_FALSE(store->entries.count(FirebaseSystem::ANONYMOUS_USER_ID));
}

TEST_F(FirebaseTest, PlainLeftoverMovesOnlyAfterTheProtectedWrite) {
    const std::string guid = "9b2f6c1e-3a4d-4e5f-8a7b-1c2d3e4f5a6b";
    engine::PlayerPrefs::SetString(FirebaseSystem::ANONYMOUS_USER_ID, guid);
    Start();
    store->failWrites = true;
    FirebaseManager::LogInAnonymously();
    Frames(1);
    ASSERT_EQ(logIns.size(), 1u);
    EXPECT_EQ(logIns[0].first, nullptr);
    EXPECT_TRUE(logIns[0].second.has_value()) << "a store that cannot be written is a failure";
    EXPECT_EQ(engine::PlayerPrefs::GetString(FirebaseSystem::ANONYMOUS_USER_ID), guid) << "the plain copy stays";
    EXPECT_FALSE(FirebaseManager::UpdateAnonymousUser(guid));

    store->failWrites = false;
    FirebaseManager::LogInAnonymously();
    Frames(1);
    ASSERT_EQ(logIns.size(), 2u);
    ASSERT_NE(logIns[1].first, nullptr);
    EXPECT_EQ(logIns[1].first->UserId, guid);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(FirebaseSystem::ANONYMOUS_USER_ID));
    EXPECT_EQ(store->entries.at(FirebaseSystem::ANONYMOUS_USER_ID), guid);
    EXPECT_FALSE(player.log().Contains(guid));
}

TEST(GuidTest, ParseTable) {
    const std::pair<const char*, const char*> cases[] = {
        {"01234567-89ab-cdef-0123-456789abcdef", "01234567-89ab-cdef-0123-456789abcdef"},
        {"01234567-89AB-CDEF-0123-456789ABCDEF", "01234567-89ab-cdef-0123-456789abcdef"},
        {"0123456789abcdef0123456789abcdef", "01234567-89ab-cdef-0123-456789abcdef"},
        {"{01234567-89ab-cdef-0123-456789abcdef}", "01234567-89ab-cdef-0123-456789abcdef"},
        {"", nullptr},
        {"01234567-89ab-cdef-0123-456789abcdeg", nullptr},
        {"01234567-89ab-cdef-0123_456789abcdef", nullptr},
        {"0123456789abcdef0123456789abcde", nullptr},
        {"01234567-89ab-cdef-0123-456789abcdef0", nullptr},
    };
    for (auto [text, expected] : cases) {
        auto parsed = CV::Guid::Parse(text);
        if (expected) {
            ASSERT_TRUE(parsed) << text;
            EXPECT_EQ(*parsed, expected) << text;
        } else {
            EXPECT_FALSE(parsed) << text;
        }
    }
    auto a = CV::Guid::NewGuid(), b = CV::Guid::NewGuid();
    EXPECT_NE(a, b);
    EXPECT_EQ(CV::Guid::Parse(a), a);
}

TEST(FacebookEventTest, ParametersAreEscapedJson) {
    EXPECT_EQ(FirebaseSystem::FacebookParameters({}), "");
    Parameters parameters{{"name", std::string("say \"hi\"\n")}, {"count", std::int64_t{3}}, {"ok", true}};
    auto text = FirebaseSystem::FacebookParameters(parameters);
    auto json = nlohmann::json::parse(text);
    EXPECT_EQ(json["name"], "say \"hi\"\n");
    EXPECT_EQ(json["count"], "3");
    EXPECT_EQ(json["ok"], "True");
}

TEST(CredentialStoreTest, FileBackendIsEncryptedPrivateAndRefusesTampering) {
    testing_support::TempDir dir;
    engine::device::FileCredentialStore store(dir.path());
    EXPECT_EQ(store.Get("k"), std::nullopt);
    ASSERT_TRUE(store.Set("k", "secret-value"));
    ASSERT_TRUE(store.Set("other", "x"));
    EXPECT_EQ(store.Get("k"), "secret-value");
    auto file = dir.path() / engine::device::FileCredentialStore::kFileName;
    auto key = dir.path() / engine::device::FileCredentialStore::kKeyFileName;
    for (const auto& f : {file, key}) {
        auto perms = std::filesystem::status(f).permissions();
        EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all), std::filesystem::perms::none);
    }
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_EQ(bytes.find("secret-value"), std::string::npos);
    ASSERT_TRUE(store.Delete("other"));
    EXPECT_EQ(store.Get("other"), std::nullopt);
    EXPECT_EQ(store.Get("k"), "secret-value");

    testing_support::LogCapture log;
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 1);
    testing_support::TestPlayer::WriteFile(file, bytes);
    EXPECT_EQ(store.Get("k"), std::nullopt) << "a tampered file reads as empty";
    EXPECT_TRUE(log.Contains("credential store"));
    EXPECT_FALSE(log.Contains("secret-value"));
}

}  // namespace
