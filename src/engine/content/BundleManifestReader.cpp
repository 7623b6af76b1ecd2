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

#include <cstring>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/JsonText.h"

namespace engine::content {

namespace {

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
        // Written so that offset + size cannot wrap.
        if (m_Asset.size > m_PayloadSize || m_Asset.offset > m_PayloadSize - m_Asset.size) {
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

}  // namespace

bool ReadBundleManifest(std::string_view json, std::uint64_t payloadSize, BundleManifest& out, std::string& reason) {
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
