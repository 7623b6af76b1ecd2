// cvchunk: makes the keys of protected Lua chunks, packs chunks and checks them the way the
// client loads them.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cvchunk/ChunkFiles.h"
#include "cvchunk/ChunkKeys.h"
#include "cvchunk/ChunkPacker.h"
#include "lua/loader/LuaChunkFormat.h"
#include "lua/loader/LuaLoaderChain.h"
#include "lua/loader/LuaSignatureLoader.h"

namespace fs = std::filesystem;

namespace cvchunk {

namespace {

constexpr int kFailed = 1;
constexpr int kBadArguments = 2;

constexpr const char* kUsage =
    "usage:\n"
    "  cvchunk keygen OUTDIR\n"
    "      writes OUTDIR/private.pem, OUTDIR/public.pem and OUTDIR/public.blob.txt (RSA-1024, e = 65537)\n"
    "      and prints the Base64 public-key blob\n"
    "  cvchunk pack --key PRIVATE.pem [--aes-key KEY --aes-iv IV] IN OUT\n"
    "      signs IN and, with an AES key, encrypts it behind the \"Velmora\" marker\n"
    "  cvchunk verify --public-key BLOB [--aes-key KEY --aes-iv IV] IN\n"
    "      loads IN as the client does (module name: the file's stem) and prints the chunk\n"
    "  cvchunk blob PUBLIC.pem\n"
    "      prints the Base64 public-key blob of a PEM public key\n"
    "KEY is 32 characters and IV 16; BLOB is the Base64 blob text or a file that holds it.\n";

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Arguments {
    std::string command;
    std::map<std::string, std::string> options;
    std::vector<std::string> positional;

    std::optional<std::string> Option(const std::string& name) const {
        auto it = options.find(name);
        return it == options.end() ? std::nullopt : std::optional(it->second);
    }
    std::string Required(const std::string& name) const {
        auto value = Option(name);
        if (!value) throw UsageError(command + " needs " + name + ".");
        return *value;
    }
    void Expect(std::size_t count) const {
        if (positional.size() != count)
            throw UsageError(command + " takes " + std::to_string(count) + " file argument(s), got " +
                             std::to_string(positional.size()) + ".");
    }
};

Arguments Parse(int argc, char** argv, const std::vector<std::string>& allowed) {
    Arguments args;
    args.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        std::string word = argv[i];
        if (word.rfind("--", 0) != 0) {
            args.positional.push_back(word);
            continue;
        }
        if (std::find(allowed.begin(), allowed.end(), word) == allowed.end())
            throw UsageError("Unknown option " + word + " for " + args.command + ".");
        if (i + 1 >= argc) throw UsageError(word + " needs a value.");
        if (!args.options.emplace(word, argv[++i]).second) throw UsageError(word + " is given twice.");
    }
    return args;
}

std::optional<AesSettings> AesFrom(const Arguments& args) {
    auto key = args.Option("--aes-key");
    auto iv = args.Option("--aes-iv");
    if (!key && !iv) return std::nullopt;
    if (!key || !iv) throw UsageError("--aes-key and --aes-iv go together.");
    if (key->size() != CV::Lua::kLuaAesKeyLength) throw UsageError("--aes-key must be 32 characters.");
    if (iv->size() != CV::Lua::kLuaAesIVLength) throw UsageError("--aes-iv must be 16 characters.");
    return AesSettings{*key, *iv};
}

// A blob argument is its own text unless a file of that name exists.
std::string BlobText(const std::string& argument) {
    std::error_code ec;
    if (fs::is_regular_file(argument, ec)) return ReadFileBytes(argument);
    return argument;
}

void PrintBytes(const std::string& bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

int KeyGen(const Arguments& args) {
    args.Expect(1);
    fs::path folder = args.positional[0];
    fs::create_directories(folder);
    KeyPtr key = GenerateKeyPair();
    std::string blob = PublicKeyBlob(key.get());
    WriteFileAtomically(folder / "private.pem", PrivateKeyPem(key.get()), true);
    WriteFileAtomically(folder / "public.pem", PublicKeyPem(key.get()));
    WriteFileAtomically(folder / "public.blob.txt", blob);
    std::cout << blob << '\n';
    return 0;
}

int Pack(const Arguments& args) {
    args.Expect(2);
    std::string keyPath = args.Required("--key");
    std::optional<AesSettings> aes = AesFrom(args);
    KeyPtr key = ReadPrivateKey(keyPath);
    std::string chunk = ReadFileBytes(args.positional[0]);
    WriteFileAtomically(args.positional[1], PackChunk(key.get(), chunk, aes));
    return 0;
}

int Verify(const Arguments& args) {
    args.Expect(1);
    std::string blob = BlobText(args.Required("--public-key"));
    std::optional<AesSettings> aes = AesFrom(args);
    fs::path path = args.positional[0];
    std::string moduleName = path.stem().string();
    std::string stored = ReadFileBytes(path);
    CV::Lua::LuaLoader base = [&](const std::string& name) -> std::optional<std::string> {
        if (name != moduleName) return std::nullopt;
        return stored;
    };
    CV::Lua::LuaLoader chain;
    if (aes) {
        chain = CV::Lua::BuildLoaderChain(true, aes->key, aes->iv, blob, base);
    } else {
        if (stored.starts_with(CV::Lua::kLuaCryptFlag))
            throw std::runtime_error(path.string() + " is encrypted: give --aes-key and --aes-iv.");
        chain = CV::Lua::LuaSignatureLoader(blob, base);
    }
    std::optional<std::string> chunk = chain(moduleName);
    if (!chunk) throw std::runtime_error("No chunk for " + moduleName + ".");
    PrintBytes(*chunk);
    return 0;
}

int Blob(const Arguments& args) {
    args.Expect(1);
    KeyPtr key = ReadPublicKey(args.positional[0]);
    std::cout << PublicKeyBlob(key.get()) << '\n';
    return 0;
}

int Run(int argc, char** argv) {
    if (argc < 2) throw UsageError("No command given.");
    std::string command = argv[1];
    if (command == "keygen") return KeyGen(Parse(argc, argv, {}));
    if (command == "pack") return Pack(Parse(argc, argv, {"--key", "--aes-key", "--aes-iv"}));
    if (command == "verify") return Verify(Parse(argc, argv, {"--public-key", "--aes-key", "--aes-iv"}));
    if (command == "blob") return Blob(Parse(argc, argv, {}));
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return 0;
    }
    throw UsageError("Unknown command " + command + ".");
}

}  // namespace

}  // namespace cvchunk

int main(int argc, char** argv) {
    try {
        return cvchunk::Run(argc, argv);
    } catch (const cvchunk::UsageError& e) {
        std::cerr << "cvchunk: " << e.what() << '\n' << cvchunk::kUsage;
        return cvchunk::kBadArguments;
    } catch (const std::invalid_argument& e) {
        std::cerr << "cvchunk: " << e.what() << '\n';
        return cvchunk::kBadArguments;
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return cvchunk::kFailed;
    }
}
