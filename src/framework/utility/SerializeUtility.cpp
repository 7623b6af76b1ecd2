/*
 * Moves whole binary files between memory and disk, and reports the failures it detects as
 * SerializationException. Writing goes through a temporary file that is renamed over the target;
 * reading checks the size before it allocates.
 */
#include "framework/utility/SerializeUtility.h"

#include <fstream>
#include <system_error>

namespace CV::detail {

namespace {
// Binary files larger than this are refused rather than read into memory.
constexpr std::uintmax_t kMaxFileSize = 256u * 1024u * 1024u;
}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::filesystem::path temporary = path;
    // Appended to the full name, so "a.dat" becomes "a.dat.tmp" in the same folder and the rename
    // need not cross file systems.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a full disk may show only here; the test must follow it.
        // That test also catches a failed open.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw Common::SerializationException("Cannot write \"" + temporary.string() + "\".");
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::error_code ignored;
        // Clears away the temporary file, ignoring a second error so that the rename failure is
        // the one reported.
        std::filesystem::remove(temporary, ignored);
        throw Common::SerializationException("Cannot replace \"" + path.string() + "\": " + error.message());
    }
}

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path) {
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    if (error) throw Common::SerializationException("Cannot read \"" + path.string() + "\": " + error.message());
    // A file of exactly 256 MiB still passes.
    if (size > kMaxFileSize) throw Common::SerializationException("\"" + path.string() + "\" is too large.");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Catches a file that shrank after its size was taken. An empty file passes and returns an
    // empty vector.
    if (!in || in.gcount() != static_cast<std::streamsize>(bytes.size()))
        throw Common::SerializationException("Cannot read \"" + path.string() + "\".");
    return bytes;
}

}  // namespace CV::detail
