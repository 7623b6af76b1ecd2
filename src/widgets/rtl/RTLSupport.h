#pragma once
// Shapes Arabic, Persian and Hebrew text for a left-to-right glyph renderer: letters take the
// presentation form their neighbours call for (lam-alef joined, shadda combined with a mark),
// the text is cut into runs of one direction (rich-text tags kept whole, numbers read left to
// right) and written in an order the renderer shows correctly once it places the lines from
// right to left for a right-to-left paragraph. Works on code points; main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace RTLText {

class RTLSupport {
public:
    enum class TashkeelLetter : char32_t {
        Fathatan = 0x064B,
        Dammatan = 0x064C,
        Kasratan = 0x064D,
        Fatha = 0x064E,
        Damma = 0x064F,
        Kasra = 0x0650,
        Shadda = 0x0651,
        Sukun = 0x0652,
        MaddahAbove = 0x0653,
        SuperscriptAlef = 0x0670,
        ShaddaWithDammatanIsolatedForm = 0xFC5E,
        ShaddaWithKasratanIsolatedForm = 0xFC5F,
        ShaddaWithFathaIsolatedForm = 0xFC60,
        ShaddaWithDammaIsolatedForm = 0xFC61,
        ShaddaWithKasraIsolatedForm = 0xFC62,
        ShaddaWithSuperscriptAlefIsolatedForm = 0xFC63,
    };
    enum class ArabicVariantType : int { Isolated = 0, Final = 1, Initial = 2, Medial = 3 };
    enum class Direction { Auto = 0, LTR = 1, RTL = 2 };

    struct RTLCharacter {
        char32_t Input = 0;
        char32_t IsolatedValue = 0;
        bool IsRTL = false;
        bool IsTashkeel = false;
        ArabicVariantType MaxVariantType = ArabicVariantType::Isolated;
        ArabicVariantType m_ExpectedVariantType = ArabicVariantType::Isolated;
        bool IsNumber = false;

        RTLCharacter() = default;
        explicit RTLCharacter(char32_t c);
        static RTLCharacter Null() { return RTLCharacter(0); }

        ArabicVariantType ExpectedVariantType() const { return m_ExpectedVariantType; }
        void set_ExpectedVariantType(ArabicVariantType v) { m_ExpectedVariantType = v; }
        ArabicVariantType VariantType() const {
            return static_cast<ArabicVariantType>(static_cast<int>(MaxVariantType) & static_cast<int>(m_ExpectedVariantType));
        }
        char32_t Output() const { return IsolatedValue + static_cast<char32_t>(VariantType()); }
        bool CanConnectTo(const RTLCharacter& other) const;
    };

    struct RTLSlice {
        enum class CharacterType { Tag = 0, Letter = 1, Number = 2, Other = 3 };
        enum class LetterDirection { Unknown = 0, LTR = 1, RTL = 2 };
        struct Block {
            CharacterType CType = CharacterType::Other;
            LetterDirection Direction = LetterDirection::Unknown;
            int Start = 0;
            int Length = 0;
        };

        CharacterType CType = CharacterType::Other;
        LetterDirection m_Direction = LetterDirection::Unknown;
        int m_Start = 0;
        int m_Length = 0;
        std::vector<Block> m_NumberBlocks;

        explicit RTLSlice(CharacterType type = CharacterType::Other) : CType(type) {
            if (type == CharacterType::Letter) m_NumberBlocks.reserve(10);
        }
        bool IsEmpty() const { return m_Length == 0; }
        void Clear();
    };

    struct RTLString {
        RTLSupport::Direction Direction = RTLSupport::Direction::Auto;
        std::vector<RTLCharacter> m_Characters;
        std::vector<RTLSlice::Block> m_Slices;

        RTLString() = default;
        explicit RTLString(std::u32string_view text) { Assign(text); }
        void Assign(std::u32string_view text);

        int Length() const { return static_cast<int>(m_Characters.size()); }
        RTLCharacter& ElementAt(int index) { return m_Characters[static_cast<std::size_t>(index)]; }
        const RTLCharacter& operator[](int index) const { return m_Characters[static_cast<std::size_t>(index)]; }
        // The character at index, or the empty character outside the string.
        RTLCharacter At(int index) const { return index >= 0 && index < Length() ? (*this)[index] : RTLCharacter::Null(); }
        bool IsEmpty() const { return m_Characters.empty(); }
        bool IsCreated() const { return true; }
        void RemoveAt(int index) { m_Characters.erase(m_Characters.begin() + index); }
        // Beyond the end, empty characters are appended up to index first.
        void Insert(int index, const RTLCharacter& value);
        void Add(const RTLSlice& slice);
        void Add(const RTLSlice::Block& block) { m_Slices.push_back(block); }
        // Drops the placeholders (output value 0) the lam-alef joining leaves.
        void RemoveInvalidCharacters();
        bool IsRTLDirection() const;
        // The visual order, appended to out (scratch is reused working storage).
        void ToString(std::u32string& out);
        void Dispose();
    };

    struct TashkeelLocation {
        int Index = 0;
        RTLCharacter Value;
    };

    struct TashkeelFixerScope {
        RTLString* Target = nullptr;
        std::vector<TashkeelLocation> Locations;
        // Takes the marks out of target (combining shadda with its mark).
        void Begin(RTLString& target);
        // Puts them back where they stood.
        void Restore();

    private:
        std::vector<RTLCharacter> m_Merged;
    };

    static std::string Fix(std::string_view utf8, bool isRichText, bool& isRTL);
    static void AddTag(std::string_view tag);

    static bool IsHebrewLetter(char32_t c) { return c >= 0x0590 && c <= 0x05FF; }
    static bool IsArabicLetter(char32_t c) {
        return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x0870 && c <= 0x08FF) ||
               (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
    }
    static bool IsRTLLetter(char32_t c) { return IsHebrewLetter(c) || IsArabicLetter(c); }
    static bool IsTashkeelLetter(char32_t c) {
        return (c >= 0x064B && c <= 0x0653) || c == 0x0670 || (c >= 0xFC5E && c <= 0xFC63);
    }
    static bool AnyRTLLetter(std::string_view utf8);
    static bool TryGetMirroredCharacter(char32_t character, char32_t& mirrored);
    static ArabicVariantType GetMaxVariantType(char32_t c);

    // Hashes up to the first space, "=" or ">", ASCII upper-cased, in wrapping unsigned arithmetic.
    static std::uint32_t CalculateTagHashCode(std::u32string_view tag, std::uint32_t hashCode = 0);
    static std::uint32_t CalculateSlashTagHashCode(std::u32string_view tag) { return CalculateTagHashCode(tag, 47); }
    // The name starting at index (at most 16 characters); index ends on the character that stopped it.
    static std::uint32_t CalculateTagHashCode(const RTLString& target, int& index);
    static bool ValidateTagHashCode(std::uint32_t hashCode);
};

class GlyphFixer {
public:
    // The isolated presentation form of an Arabic letter, or c itself.
    static char32_t IsolatedForm(char32_t c);
    static void Fix(RTLSupport::RTLString& target);
};

class LigatureFixer {
public:
    static void Fix(RTLSupport::RTLString& target, bool isRichText);
};

}  // namespace RTLText
