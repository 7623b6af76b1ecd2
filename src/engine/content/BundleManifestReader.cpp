#include "engine/content/BundleManifestReader.h"

// This file's reader scans strings and white space 16 bytes at a time (SSE2 is part of every
// x86-64 processor). It lives in a namespace of its own, so that no other file's reader,
// built without the scanners, is merged with it at link time.
#if defined(__SSE2__)
#define RAPIDJSON_SSE2
#endif
#define RAPIDJSON_NAMESPACE cv_manifest_rapidjson
#include <rapidjson/reader.h>
namespace rapidjson = cv_manifest_rapidjson;

#include <algorithm>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Format.h"
#include "engine/core/JsonText.h"

namespace engine::content {

namespace {

// Written so that offset + size cannot wrap.
bool FitsPayload(std::uint64_t offset, std::uint64_t size, std::uint64_t payloadSize) {
    return size <= payloadSize && offset <= payloadSize - size;
}

// Where the parser stands: depth 0 outside, 1 in the root object, 2 in "assets", 3 in an
// asset. Values of unknown keys are skipped whole, however deep.
class ManifestSax {
public:
    ManifestSax(std::uint64_t payloadSize, BundleManifest& out) : m_PayloadSize(payloadSize), m_Out(out) {}

    bool Finish(std::string& reason) {
        if (!m_Reason.empty()) {
            reason = m_Reason;
            return false;
        }
        if (!m_HasName) return Fail(reason, "manifest has no \"bundleName\" text");
        if (!m_HasAssets) return Fail(reason, "manifest has no \"assets\" list");
        return true;
    }

    // The parser's handler interface.
    bool Null() { return Scalar(Kind::Other); }
    bool Bool(bool) { return Scalar(Kind::Other); }
    bool Int(int value) { return Number(static_cast<double>(value), Kind::Other); }
    bool Int64(std::int64_t value) { return Number(static_cast<double>(value), Kind::Other); }
    bool Uint(unsigned value) { return Uint64(value); }
    bool Uint64(std::uint64_t value) {
        m_Unsigned = value;
        return Number(static_cast<double>(value), Kind::Unsigned);
    }
    bool Double(double value) { return Number(value, Kind::Other); }
    bool RawNumber(const char*, rapidjson::SizeType, bool) { return Scalar(Kind::Other); }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        m_String = std::string_view(text, length);
        if (m_InNumbers) return NumberListBreaks();
        return Scalar(Kind::String);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (m_Skip == 0) {
            m_Key = KeyOf(std::string_view(text, length));
            if (m_Depth == 3) {
                m_FieldName = std::string_view(text, length);
                m_FieldIsNumber = IsBundleAssetNumberField(m_FieldName);
            }
        }
        return true;
    }

    bool StartObject() {
        if (!Deeper()) return false;
        if (m_Skip > 0) return ++m_Skip, true;
        if (m_InNumbers) {
            NumberListBreaks();
            m_Skip = 1;
            return true;
        }
        if (m_Depth == 0) return m_Depth = 1, true;
        if (m_Depth == 2) {
            m_Depth = 3;
            m_Asset = {};
            m_Seen = 0;
            return true;
        }
        return BeginSkippedOrWrong();
    }
    bool EndObject(rapidjson::SizeType) {
        --m_Nesting;
        if (m_Skip > 0) return EndSkipped();
        if (m_Depth == 3) {
            m_Depth = 2;
            return EndAsset();
        }
        m_Depth = 0;
        return true;
    }
    bool StartArray() {
        if (!Deeper()) return false;
        if (m_Skip > 0) return ++m_Skip, true;
        if (m_InNumbers) {
            NumberListBreaks();
            m_Skip = 1;
            return true;
        }
        if (m_Depth == 3 && m_FieldIsNumber) {
            m_InNumbers = true;
            m_Asset.numbers.emplace_back(std::string(m_FieldName), std::vector<double>{});
            m_NumbersBroken = false;
            return true;
        }
        if (m_Depth == 0) return Stop("manifest is not a JSON object");
        if (m_Depth == 1 && m_Key == KeyId::Assets) {
            m_HasAssets = true;
            m_Depth = 2;
            return true;
        }
        return BeginSkippedOrWrong();
    }
    bool EndArray(rapidjson::SizeType) {
        --m_Nesting;
        if (m_Skip > 0) return EndSkipped();
        if (m_InNumbers) {
            m_InNumbers = false;
            if (m_NumbersBroken) m_Asset.numbers.back().second.clear();
            return true;
        }
        m_Depth = 1;
        return true;
    }

private:
    enum class Kind { String, Unsigned, Other };
    enum class KeyId { Other, BundleName, Assets, Name, Type, Offset, Size };

    static KeyId KeyOf(std::string_view key) {
        if (key == "name") return KeyId::Name;
        if (key == "type") return KeyId::Type;
        if (key == "offset") return KeyId::Offset;
        if (key == "size") return KeyId::Size;
        if (key == "bundleName") return KeyId::BundleName;
        if (key == "assets") return KeyId::Assets;
        return KeyId::Other;
    }
    enum Field : unsigned { kName = 1, kType = 2, kOffset = 4, kSize = 8 };

    static bool Fail(std::string& reason, std::string text) {
        reason = std::move(text);
        return false;
    }
    bool Stop(std::string text) {
        if (m_Reason.empty()) m_Reason = std::move(text);
        return false;
    }
    std::string AssetLabel() const {
        return m_Seen & kName ? Format("'{0}'", m_Asset.name) : Format("{0}", m_Out.assets.size());
    }

    // The reader recurses once per level: stopping here bounds it.
    bool Deeper() {
        if (m_Nesting >= m_MaxNesting) return Stop(Format("manifest nested deeper than {0} levels", m_MaxNesting));
        ++m_Nesting;
        return true;
    }

    // An object or array where a scalar was due, or under an unknown key.
    bool BeginSkippedOrWrong() {
        if (m_Depth == 1 && (m_Key == KeyId::BundleName || m_Key == KeyId::Assets)) return WrongRootField();
        if (m_Depth == 2) return Stop(Format("asset {0} has no name", m_Out.assets.size()));
        if (m_Depth == 3 && IsAssetField()) return WrongAssetField();
        if (m_Depth == 3 && m_FieldIsNumber) m_Asset.numbers.emplace_back(std::string(m_FieldName), std::vector<double>{});
        m_Skip = 1;
        return true;
    }
    bool EndSkipped() {
        --m_Skip;
        return true;
    }

    bool Number(double value, Kind kind) {
        if (m_Skip == 0 && m_InNumbers) {
            m_Asset.numbers.back().second.push_back(value);
            return true;
        }
        if (m_Skip == 0 && m_Depth == 3 && m_FieldIsNumber) {
            m_Asset.numbers.emplace_back(std::string(m_FieldName), std::vector<double>{value});
            return true;
        }
        return Scalar(kind);
    }
    bool NumberListBreaks() {
        m_NumbersBroken = true;
        return true;
    }

    bool Scalar(Kind kind) {
        if (m_Skip > 0) return true;
        if (m_InNumbers) return NumberListBreaks();
        if (m_Depth == 3 && m_FieldIsNumber) {
            m_Asset.numbers.emplace_back(std::string(m_FieldName), std::vector<double>{});
            return true;
        }
        switch (m_Depth) {
            case 0: return Stop("manifest is not a JSON object");
            case 1: return RootScalar(kind);
            case 2: return Stop(Format("asset {0} has no name", m_Out.assets.size()));
            default: return AssetScalar(kind);
        }
    }

    bool RootScalar(Kind kind) {
        if (m_Key == KeyId::BundleName) {
            if (kind != Kind::String) return WrongRootField();
            m_Out.bundleName = m_String;
            m_HasName = true;
        } else if (m_Key == KeyId::Assets) {
            return WrongRootField();
        }
        return true;
    }
    bool WrongRootField() {
        return Stop(m_Key == KeyId::BundleName ? "manifest has no \"bundleName\" text" : "manifest has no \"assets\" list");
    }

    bool IsAssetField() const { return m_Key == KeyId::Name || m_Key == KeyId::Type || m_Key == KeyId::Offset || m_Key == KeyId::Size; }
    bool WrongAssetField() {
        if (m_Key == KeyId::Name) return Stop(Format("asset {0} has no name", m_Out.assets.size()));
        if (m_Key == KeyId::Type) return Stop(Format("asset {0} has an unknown type", AssetLabel()));
        return Stop(Format("asset {0} has no whole non-negative offset and size", AssetLabel()));
    }

    bool AssetScalar(Kind kind) {
        if (!IsAssetField()) return true;
        if (m_Key == KeyId::Name || m_Key == KeyId::Type) {
            if (kind != Kind::String) return WrongAssetField();
            (m_Key == KeyId::Name ? m_Asset.name : m_Asset.type) = m_String;
            m_Seen |= m_Key == KeyId::Name ? kName : kType;
            return true;
        }
        if (kind != Kind::Unsigned) return WrongAssetField();
        (m_Key == KeyId::Offset ? m_Asset.offset : m_Asset.size) = m_Unsigned;
        m_Seen |= m_Key == KeyId::Offset ? kOffset : kSize;
        return true;
    }

    bool EndAsset() {
        if (!(m_Seen & kName) || m_Asset.name.empty()) return Stop(Format("asset {0} has no name", m_Out.assets.size()));
        if (!(m_Seen & kType) || !IsKnownBundleAssetType(m_Asset.type)) {
            return Stop(Format("asset '{0}' has an unknown type \"{1}\"", m_Asset.name, m_Asset.type));
        }
        if ((m_Seen & (kOffset | kSize)) != (kOffset | kSize)) {
            return Stop(Format("asset '{0}' has no whole non-negative offset and size", m_Asset.name));
        }
        if (!FitsPayload(m_Asset.offset, m_Asset.size, m_PayloadSize)) {
            return Stop(Format("asset '{0}' (offset {1}, size {2}) lies outside the {3}-byte payload", m_Asset.name,
                               m_Asset.offset, m_Asset.size, m_PayloadSize));
        }
        m_Out.assets.push_back(std::move(m_Asset));
        return true;
    }

    std::uint64_t m_PayloadSize;
    BundleManifest& m_Out;
    int m_Depth = 0;
    int m_Nesting = 0;
    int m_MaxNesting = JsonLimits::MaxDepth();
    std::size_t m_Skip = 0;
    KeyId m_Key = KeyId::Other;
    BundleAsset m_Asset;
    unsigned m_Seen = 0;
    std::uint64_t m_Unsigned = 0;
    std::string_view m_String;
    // Points into the text being parsed, which stays in place until the parse ends.
    std::string_view m_FieldName;
    bool m_FieldIsNumber = false;
    bool m_InNumbers = false;
    bool m_NumbersBroken = false;
    bool m_HasName = false;
    bool m_HasAssets = false;
    std::string m_Reason;
};

bool IsAscii(std::string_view text) {
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        if (word & 0x8080808080808080ull) return false;
    }
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) & 0x80) return false;
    return true;
}

// The manifests bundles are written with: the root holds "bundleName" and "assets" once each,
// every asset exactly its name, type, offset and size, strings plain ASCII without escapes,
// offsets and sizes plain whole numbers. Such a manifest is read here in one pass over the
// text as it stands; anything else, including every fault, is left to the full reader, so
// this gives either what the full reader would or nothing.
class PlainManifestScan {
public:
    PlainManifestScan(std::string_view json, std::uint64_t payloadSize, BundleManifest& out)
        : m_At(json.data()), m_End(json.data() + json.size()), m_PayloadSize(payloadSize), m_Out(out) {}

    bool Read() {
        // Root object, assets list, asset: the full reader refuses nesting past the limit.
        if (JsonLimits::MaxDepth() < 3) return false;
        // Every asset opens a brace: the count of braces less the root's bounds the list. An
        // entry this pass reads takes at least kShortestAsset bytes, which bounds the room a
        // text full of braces could ask for.
        constexpr std::size_t kShortestAsset = sizeof(R"({"name":"a","type":"text","offset":0,"size":0})") - 1;
        m_Out.assets.reserve(std::min(CountBraces(), static_cast<std::size_t>(m_End - m_At) / kShortestAsset));
        if (!Expect('{')) return false;
        bool hasName = false, hasAssets = false;
        do {
            std::string_view key;
            if (!Key(key)) return false;
            if (key == "bundleName" && !hasName) {
                std::string_view name;
                if (!Skip() || !String(name)) return false;
                m_Out.bundleName = name;
                hasName = true;
            } else if (key == "assets" && !hasAssets) {
                if (!Assets()) return false;
                hasAssets = true;
            } else {
                return false;
            }
        } while (Comma());
        if (!hasName || !hasAssets || !Expect('}')) return false;
        Skip();
        return m_At == m_End;
    }

private:
    std::size_t CountBraces() const {
        std::size_t count = 0;
        const char* at = m_At;
#if defined(__SSE2__)
        // Per-byte counters (a match is -1), summed before any can pass 255.
        const __m128i brace = _mm_set1_epi8('{');
        auto match = [&](const char* p) { return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), brace); };
        while (m_End - at >= 16) {
            __m128i counters = _mm_setzero_si128();
            for (int round = 0; round < 63 && m_End - at >= 64; ++round, at += 64) {
                __m128i pair0 = _mm_add_epi8(match(at), match(at + 16));
                __m128i pair1 = _mm_add_epi8(match(at + 32), match(at + 48));
                counters = _mm_sub_epi8(counters, _mm_add_epi8(pair0, pair1));
            }
            for (; m_End - at >= 16 && m_End - at < 64; at += 16) counters = _mm_sub_epi8(counters, match(at));
            __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
            count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) + static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
        }
#endif
        for (; at != m_End; ++at) count += *at == '{';
        return count == 0 ? 0 : count - 1;
    }

    static bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
    // True unless the text ended.
    bool Skip() {
        while (m_At != m_End && IsSpace(*m_At)) ++m_At;
        return m_At != m_End;
    }
    bool Expect(char c) {
        if (!Skip() || *m_At != c) return false;
        ++m_At;
        return true;
    }
    // Exactly these bytes next, no white space.
    template <std::size_t N>
    bool Literal(const char (&text)[N]) {
        constexpr std::size_t n = N - 1;
        if (static_cast<std::size_t>(m_End - m_At) < n) return false;
        // Word by word: a call to memcmp would cost more than the compare.
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t have, want;
            std::memcpy(&have, m_At + i, 8);
            std::memcpy(&want, text + i, 8);
            if (have != want) return false;
        }
        for (; i < n; ++i)
            if (m_At[i] != text[i]) return false;
        m_At += n;
        return true;
    }
    // After a member or element: true on a comma; otherwise the caller expects its closing
    // bracket.
    bool Comma() {
        if (m_At != m_End && *m_At == ',') return ++m_At, true;
        if (!Skip() || *m_At != ',') return false;
        ++m_At;
        return true;
    }
    bool Key(std::string_view& key) { return Skip() && String(key) && Expect(':'); }

    // A string of printable ASCII without escapes; m_At on its opening quote.
    bool String(std::string_view& out) {
        if (*m_At != '"') return false;
        ++m_At;
        return StringRest(out);
    }
    // The same with m_At just past the opening quote.
    bool StringRest(std::string_view& out) {
        const char* begin = m_At;
#if defined(__SSE2__)
        // Quote, backslash, control and non-ASCII bytes in one signed compare and two equals.
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i backslash = _mm_set1_epi8('\\');
        const __m128i space = _mm_set1_epi8(0x20);
        while (m_End - m_At >= 16) {
            __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_At));
            __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, quote), _mm_cmpeq_epi8(block, backslash)),
                                           _mm_cmplt_epi8(block, space));
            if (int mask = _mm_movemask_epi8(special)) {
                m_At += __builtin_ctz(static_cast<unsigned>(mask));
                return Close(begin, out);
            }
            m_At += 16;
        }
#endif
        while (m_At != m_End && *m_At != '"' && *m_At != '\\' && static_cast<unsigned char>(*m_At) >= 0x20 &&
               static_cast<unsigned char>(*m_At) < 0x80)
            ++m_At;
        return Close(begin, out);
    }
    bool Close(const char* begin, std::string_view& out) {
        if (m_At == m_End || *m_At != '"') return false;
        out = std::string_view(begin, static_cast<std::size_t>(m_At - begin));
        ++m_At;
        return true;
    }

    // Digits without a sign or leading zero, below 10^19 so they cannot wrap; the full reader
    // reads anything longer. A fraction or exponent fails the comma or bracket due next.
    [[gnu::always_inline]] bool Whole(std::uint64_t& out) {
        const char* begin = m_At;
        std::uint64_t value = 0;
        // Up to seven digits from one 8-byte word, without a branch per digit.
        if (m_End - m_At >= 8) {
            std::uint64_t word;
            std::memcpy(&word, m_At, 8);
            // A byte is a digit when its high nibble is 3, before and after adding 6. A carry
            // out of a byte comes only from a non-digit, so it cannot hide the first one.
            constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ull, kThrees = 0x3030303030303030ull;
            std::uint64_t other = ((word & kHigh) ^ kThrees) | (((word + 0x0606060606060606ull) & kHigh) ^ kThrees);
            if (other != 0) {
                auto digits = static_cast<unsigned>(__builtin_ctzll(other)) / 8;
                if (digits == 0 || (*begin == '0' && digits > 1)) return false;
                // Leading zero digits fill the low bytes; then pairs, fours and eights.
                std::uint64_t v = (word - kThrees) << (8 * (8 - digits));
                v = (v * 10) + (v >> 8);
                v = (((v & 0x000000FF000000FFull) * 0x000F424000000064ull) + (((v >> 16) & 0x000000FF000000FFull) * 0x0000271000000001ull)) >> 32;
                m_At += digits;
                out = v;
                return true;
            }
        }
        while (m_At != m_End && static_cast<unsigned char>(*m_At - '0') < 10) {
            value = value * 10 + static_cast<unsigned char>(*m_At - '0');
            ++m_At;
        }
        auto digits = m_At - begin;
        if (digits == 0 || digits > 19 || (*begin == '0' && digits > 1)) return false;
        out = value;
        return true;
    }

    bool Assets() {
        if (!Expect('[')) return false;
        if (!Skip()) return false;
        if (*m_At == ']') return ++m_At, true;
        do {
            // White space before an asset fails the written layout; the spaced reading skips it.
            const char* start = m_At;
            PlainAsset asset;
            if (!CompactAsset(asset)) {
                m_At = start;
                if (!SpacedAsset(asset)) return false;
            }
            if (asset.name.empty() || !FitsPayload(asset.offset, asset.size, m_PayloadSize)) return false;
            // Entries mostly share a type: ask the list only when it changes.
            if (!SameText(asset.type, m_LastType)) {
                if (!IsKnownBundleAssetType(asset.type)) return false;
                m_LastType = asset.type;
            }
            m_Out.assets.emplace_back(asset.name, asset.type, asset.offset, asset.size);
        } while (Comma());
        return Expect(']');
    }

    // Views into the text until the asset is whole.
    struct PlainAsset {
        std::string_view name;
        std::string_view type;
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
    };

    // The writer's own layout, matched as it stands.
    bool CompactAsset(PlainAsset& asset) {
        return Literal("{\"name\":\"") && StringRest(asset.name) && Literal(",\"type\":\"") && StringRest(asset.type) &&
               Literal(",\"offset\":") && Whole(asset.offset) && Literal(",\"size\":") && Whole(asset.size) && Literal("}");
    }

    // Members in any order, with white space.
    bool SpacedAsset(PlainAsset& asset) {
        if (!Expect('{')) return false;
        unsigned seen = 0;
        do {
            std::string_view key;
            if (!Key(key) || !Skip()) return false;
            unsigned field = 0;
            if (key == "name") {
                if (!String(asset.name)) return false;
                field = 1;
            } else if (key == "type") {
                if (!String(asset.type)) return false;
                field = 2;
            } else if (key == "offset") {
                if (!Whole(asset.offset)) return false;
                field = 4;
            } else if (key == "size") {
                if (!Whole(asset.size)) return false;
                field = 8;
            }
            if (field == 0 || (seen & field)) return false;
            seen |= field;
        } while (Comma());
        return seen == 15 && Expect('}');
    }

    static std::uint32_t Load4(const char* p) {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    // Type names run four to eleven bytes: the first and last four cover most in two loads.
    static bool SameText(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        if (a.size() < 4 || a.size() > 8) return a == b;
        return Load4(a.data()) == Load4(b.data()) && Load4(a.data() + a.size() - 4) == Load4(b.data() + b.size() - 4);
    }

    const char* m_At;
    const char* m_End;
    std::uint64_t m_PayloadSize;
    std::string_view m_LastType;
    BundleManifest& m_Out;
};

}  // namespace

bool ReadBundleManifest(std::string_view json, std::uint64_t payloadSize, BundleManifest& out, std::string& reason) {
    if (PlainManifestScan(json, payloadSize, out).Read()) return true;
    out = {};
    return ReadAnyBundleManifest(json, payloadSize, out, reason);
}

bool ReadAnyBundleManifest(std::string_view json, std::uint64_t payloadSize, BundleManifest& out, std::string& reason) {
    ManifestSax sax(payloadSize, out);
    // Parsed in place and recursively (the handler bounds the depth): this way the reader
    // never uses its internal stack, whose first use is undefined behaviour in the packaged
    // version. Strings must be valid UTF-8.
    // Zeros after the end: an unfinished UTF-8 sequence there makes the in-place reader take
    // up to three bytes past the terminator before it fails, and the 16-byte scanners read
    // whole aligned blocks, up to 15 bytes past it.
    std::string text(json);
    text.append(16, '\0');
    rapidjson::InsituStringStream stream(text.data());
    rapidjson::Reader reader;
    // Plain ASCII is valid UTF-8 as it stands: checking it again character by character
    // would be most of the parse.
    constexpr unsigned kInsitu = rapidjson::kParseInsituFlag;
    auto result = IsAscii(json) ? reader.Parse<kInsitu>(stream, sax)
                                : reader.Parse<kInsitu | rapidjson::kParseValidateEncodingFlag>(stream, sax);
    // A NUL byte ends the parser's input early; the whole manifest must have been read.
    bool syntaxError = result.IsError() ? result.Code() != rapidjson::kParseErrorTermination : stream.Tell() != json.size();
    if (syntaxError) {
        reason = "manifest is not valid UTF-8 JSON";
        return false;
    }
    if (!sax.Finish(reason)) return false;
    return true;
}

}  // namespace engine::content
