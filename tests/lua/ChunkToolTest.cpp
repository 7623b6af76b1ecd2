// cvchunk as the content pipeline runs it, checked against chunks and keys made with the
// plain openssl command line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kTool = CV_CVCHUNK_PATH;
const std::string kKey = "K3y-0f-thirty-two-bytes-for-AES!";
const std::string kIV = "iv-sixteen-bytes";
const std::string kSource = "local M = {}\nfunction M.answer() return 42 end\nreturn M\n";

struct Result {
    int exit = -1;
    std::string output;  // stdout and stderr together
};

Result Shell(const std::string& command) {
    Result result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, n);
    int status = pclose(pipe);
    result.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string Quote(const fs::path& path) { return "'" + path.string() + "'"; }

std::string Tool(const std::string& arguments) { return std::string(kTool) + " " + arguments; }

std::string AesArguments() { return "--aes-key '" + kKey + "' --aes-iv '" + kIV + "'"; }

std::string Hex(const std::string& text) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

void Openssl(const std::string& arguments) {
    Result r = Shell("openssl " + arguments);
    ASSERT_EQ(r.exit, 0) << arguments << "\n" << r.output;
}

class ChunkToolTest : public ::testing::Test {
protected:
    fs::path At(const std::string& name) const { return m_Dir / name; }

    // "main.lua" under its own folder, so every verify runs on module "main".
    fs::path Chunk(const std::string& folder, const std::string& bytes) const {
        fs::path path = At(folder) / "main.lua";
        WriteAll(path, bytes);
        return path;
    }

    Result Verify(const fs::path& blob, const fs::path& chunk, bool aes) const {
        return Shell(Tool("verify --public-key " + Quote(blob) + " " + (aes ? AesArguments() : "") + " " + Quote(chunk)));
    }

    testing_support::TempDir m_Dir;
};

TEST_F(ChunkToolTest, ChunksMadeWithOpensslAreAcceptedAndTamperedOnesRefused) {
    Openssl("genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out " + Quote(At("private.pem")));
    Openssl("pkey -in " + Quote(At("private.pem")) + " -pubout -out " + Quote(At("public.pem")));
    Result blob = Shell(Tool("blob " + Quote(At("public.pem"))) + " > " + Quote(At("blob.txt")));
    ASSERT_EQ(blob.exit, 0) << blob.output;
    EXPECT_EQ(ReadAll(At("blob.txt")).size(), 201u);  // 200 characters and a line end

    WriteAll(At("source.lua"), kSource);
    Openssl("dgst -sha1 -sign " + Quote(At("private.pem")) + " -out " + Quote(At("sig.bin")) + " " + Quote(At("source.lua")));
    const std::string signedChunk = ReadAll(At("sig.bin")) + kSource;
    ASSERT_EQ(signedChunk.size(), 128 + kSource.size());
    WriteAll(At("signed.bin"), signedChunk);
    Openssl("enc -aes-256-cbc -K " + Hex(kKey) + " -iv " + Hex(kIV) + " -in " + Quote(At("signed.bin")) + " -out " +
            Quote(At("body.bin")));
    const std::string encrypted = "Velmora" + ReadAll(At("body.bin"));

    Result plain = Verify(At("blob.txt"), Chunk("plain", signedChunk), false);
    EXPECT_EQ(plain.exit, 0) << plain.output;
    EXPECT_EQ(plain.output, kSource);
    Result marked = Verify(At("blob.txt"), Chunk("marked", encrypted), true);
    EXPECT_EQ(marked.exit, 0) << marked.output;
    EXPECT_EQ(marked.output, kSource);
    // The blob may also be given as its text.
    std::string blobText = ReadAll(At("blob.txt"));
    blobText.pop_back();
    Result inline_ = Shell(Tool("verify --public-key '" + blobText + "' " + AesArguments() + " " + Quote(At("marked/main.lua"))));
    EXPECT_EQ(inline_.output, kSource);

    std::string badSignature = signedChunk;
    badSignature[5] ^= 1;
    std::string badSource = signedChunk;
    badSource.back() = ';';
    std::string badCipher = encrypted;
    badCipher[7] ^= 1;  // first cipher block: garbles the signature, padding untouched
    struct Case {
        const char* name;
        std::string stored;
        bool aes;
        std::string expected;
    };
    const Case cases[] = {
        {"signature changed", badSignature, false, "main has invalid signature!\n"},
        {"source changed", badSource, false, "main has invalid signature!\n"},
        {"ciphertext changed", badCipher, true, "main has invalid signature!\n"},
        {"truncated", signedChunk.substr(0, 100), false, "main length less than 128!\n"},
        {"source alone, with protection", kSource, true, "main length less than 128!\n"},
    };
    for (const Case& c : cases) {
        Result r = Verify(At("blob.txt"), Chunk(std::string("bad-") + c.name, c.stored), c.aes);
        EXPECT_EQ(r.exit, 1) << c.name;
        EXPECT_EQ(r.output, c.expected) << c.name;
    }
}

TEST_F(ChunkToolTest, KeygenPackVerifyRoundTrip) {
    Result keygen = Shell(Tool("keygen " + Quote(At("keys"))));
    ASSERT_EQ(keygen.exit, 0) << keygen.output;
    const std::string blob = ReadAll(At("keys/public.blob.txt"));
    EXPECT_EQ(blob.size(), 200u);
    EXPECT_EQ(keygen.output, blob + "\n");
    struct stat info {};
    ASSERT_EQ(stat(At("keys/private.pem").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    Openssl("pkey -pubin -in " + Quote(At("keys/public.pem")) + " -noout");

    WriteAll(At("in/main.lua"), kSource);
    fs::create_directories(At("enc"));
    fs::create_directories(At("plain"));
    const std::string pack = "pack --key " + Quote(At("keys/private.pem")) + " ";
    Result packed = Shell(Tool(pack + AesArguments() + " " + Quote(At("in/main.lua")) + " " + Quote(At("enc/main.lua"))));
    ASSERT_EQ(packed.exit, 0) << packed.output;
    const std::string stored = ReadAll(At("enc/main.lua"));
    EXPECT_EQ(stored.substr(0, 7), "Velmora");

    // openssl reads the pack's output back: decrypt, then check the signature over the source.
    WriteAll(At("body.bin"), stored.substr(7));
    Openssl("enc -d -aes-256-cbc -K " + Hex(kKey) + " -iv " + Hex(kIV) + " -in " + Quote(At("body.bin")) + " -out " +
            Quote(At("signed.bin")));
    const std::string signedChunk = ReadAll(At("signed.bin"));
    ASSERT_EQ(signedChunk.size(), 128 + kSource.size());
    EXPECT_EQ(signedChunk.substr(128), kSource);
    WriteAll(At("sig.bin"), signedChunk.substr(0, 128));
    Openssl("dgst -sha1 -verify " + Quote(At("keys/public.pem")) + " -signature " + Quote(At("sig.bin")) + " " +
            Quote(At("in/main.lua")));

    Result verified = Verify(At("keys/public.blob.txt"), At("enc/main.lua"), true);
    EXPECT_EQ(verified.exit, 0) << verified.output;
    EXPECT_EQ(verified.output, kSource);

    Result unencrypted = Shell(Tool(pack + Quote(At("in/main.lua")) + " " + Quote(At("plain/main.lua"))));
    ASSERT_EQ(unencrypted.exit, 0) << unencrypted.output;
    EXPECT_EQ(ReadAll(At("plain/main.lua")).size(), 128 + kSource.size());
    EXPECT_EQ(Verify(At("keys/public.blob.txt"), At("plain/main.lua"), false).output, kSource);

    // Another pair's public key refuses the chunk.
    ASSERT_EQ(Shell(Tool("keygen " + Quote(At("other")))).exit, 0);
    Result stranger = Verify(At("other/public.blob.txt"), At("enc/main.lua"), true);
    EXPECT_EQ(stranger.exit, 1);
    EXPECT_EQ(stranger.output, "main has invalid signature!\n");
}

TEST_F(ChunkToolTest, BadArgumentsExitTwoWithUsage) {
    ASSERT_EQ(Shell(Tool("keygen " + Quote(At("keys")))).exit, 0);
    WriteAll(At("in.lua"), kSource);
    const std::string key = " --key " + Quote(At("keys/private.pem")) + " ";
    const std::string in = " " + Quote(At("in.lua")) + " " + Quote(At("out.lua"));
    const std::string blob = " --public-key " + Quote(At("keys/public.blob.txt")) + " ";
    const std::pair<const char*, std::string> cases[] = {
        {"no command", ""},
        {"unknown command", "sign x y"},
        {"keygen without folder", "keygen"},
        {"pack without key", "pack" + in},
        {"pack with one file", "pack" + key + Quote(At("in.lua"))},
        {"pack with key but no IV", "pack" + key + "--aes-key " + kKey + in},
        {"pack with a short key", "pack" + key + "--aes-key short --aes-iv " + kIV + in},
        {"pack with a long IV", "pack" + key + "--aes-key " + kKey + " --aes-iv " + kIV + "x" + in},
        {"unknown option", "pack" + key + "--aes-mode cbc" + in},
        {"option without value", "pack" + in + " --key"},
        {"verify without public key", "verify " + Quote(At("in.lua"))},
        {"blob with two files", "blob a.pem b.pem"},
    };
    for (const auto& [name, arguments] : cases) {
        Result r = Shell(Tool(arguments));
        EXPECT_EQ(r.exit, 2) << name << "\n" << r.output;
        EXPECT_NE(r.output.find("usage:"), std::string::npos) << name;
    }
    Result badBlob = Shell(Tool("verify --public-key 'QUJD' " + Quote(At("in.lua"))));
    EXPECT_EQ(badBlob.exit, 2) << badBlob.output;
    EXPECT_NE(badBlob.output.find("RSA public-key blob refused"), std::string::npos) << badBlob.output;
    EXPECT_FALSE(fs::exists(At("out.lua")));
}

TEST_F(ChunkToolTest, FailuresWriteNothing) {
    ASSERT_EQ(Shell(Tool("keygen " + Quote(At("keys")))).exit, 0);
    Openssl("genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out " + Quote(At("big.pem")));
    Openssl("pkey -in " + Quote(At("big.pem")) + " -pubout -out " + Quote(At("bigpub.pem")));
    WriteAll(At("out/keep.txt"), "x");
    WriteAll(At("in.lua"), kSource);
    const std::string out = " " + Quote(At("out/main.lua"));
    const std::pair<const char*, std::string> cases[] = {
        {"missing input", "pack --key " + Quote(At("keys/private.pem")) + " " + Quote(At("none.lua")) + out},
        {"missing key", "pack --key " + Quote(At("none.pem")) + " " + Quote(At("in.lua")) + out},
        {"public key as private", "pack --key " + Quote(At("keys/public.pem")) + " " + Quote(At("in.lua")) + out},
        {"2048-bit key", "pack --key " + Quote(At("big.pem")) + " " + Quote(At("in.lua")) + out},
    };
    for (const auto& [name, arguments] : cases) {
        Result r = Shell(Tool(arguments));
        EXPECT_EQ(r.exit, 1) << name << "\n" << r.output;
        EXPECT_FALSE(r.output.empty()) << name;
    }
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(At("out"))) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"keep.txt"});

    Result big = Shell(Tool("blob " + Quote(At("bigpub.pem"))));
    EXPECT_EQ(big.exit, 2) << big.output;
    EXPECT_NE(big.output.find("1024"), std::string::npos) << big.output;
}

}  // namespace
