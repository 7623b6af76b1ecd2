/*
 * Rewrites text holding right-to-left letters so that a renderer without bidirectional support can
 * draw it: Arabic letters become joined presentation forms and runs are put in drawing order. Fix
 * drives the stages, which all work on one RTLString: vowel marks are taken out, letters are
 * joined with their neighbours, marks are put back, the text is cut into directional blocks, and
 * ToString writes these out. The order matters, because marks would separate joining letters and
 * blocks store character indices. Working storage is static and shared, so calls must not overlap.
 */
#include "widgets/rtl/RTLSupport.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/UnicodeCategories.h"
#include "engine/core/Utf8.h"
#include "engine/text/RichText.h"

namespace RTLText {

namespace {

using AVT = RTLSupport::ArabicVariantType;
using Slice = RTLSupport::RTLSlice;
using CType = Slice::CharacterType;
using LDir = Slice::LetterDirection;

// GlyphFixer works on the isolated form, and max limits joining: Final accepts a join from the
// letter before, while Medial can also pass one on to the letter after.
struct LetterForm {
    char32_t general, isolated;
    AVT max;
};

// General letter, isolated presentation form, highest variant of that form.
constexpr LetterForm kForms[] = {
    {0x0621, 0xFE80, AVT::Isolated}, {0x0622, 0xFE81, AVT::Final},  {0x0623, 0xFE83, AVT::Final},
    {0x0624, 0xFE85, AVT::Final},    {0x0625, 0xFE87, AVT::Final},  {0x0626, 0xFE89, AVT::Medial},
    {0x0627, 0xFE8D, AVT::Final},    {0x0628, 0xFE8F, AVT::Medial}, {0x0629, 0xFE93, AVT::Final},
    {0x062A, 0xFE95, AVT::Medial},   {0x062B, 0xFE99, AVT::Medial}, {0x062C, 0xFE9D, AVT::Medial},
    {0x062D, 0xFEA1, AVT::Medial},   {0x062E, 0xFEA5, AVT::Medial}, {0x062F, 0xFEA9, AVT::Final},
    {0x0630, 0xFEAB, AVT::Final},    {0x0631, 0xFEAD, AVT::Final},  {0x0632, 0xFEAF, AVT::Final},
    {0x0633, 0xFEB1, AVT::Medial},   {0x0634, 0xFEB5, AVT::Medial}, {0x0635, 0xFEB9, AVT::Medial},
    {0x0636, 0xFEBD, AVT::Medial},   {0x0637, 0xFEC1, AVT::Medial}, {0x0638, 0xFEC5, AVT::Medial},
    {0x0639, 0xFEC9, AVT::Medial},   {0x063A, 0xFECD, AVT::Medial}, {0x0641, 0xFED1, AVT::Medial},
    {0x0642, 0xFED5, AVT::Medial},   {0x0643, 0xFED9, AVT::Medial}, {0x0644, 0xFEDD, AVT::Medial},
    {0x0645, 0xFEE1, AVT::Medial},   {0x0646, 0xFEE5, AVT::Medial}, {0x0647, 0xFEE9, AVT::Medial},
    {0x0648, 0xFEED, AVT::Final},    {0x0649, 0xFEEF, AVT::Final},  {0x064A, 0xFEF1, AVT::Medial},
    {0x067E, 0xFB56, AVT::Medial},   {0x0686, 0xFB7A, AVT::Medial}, {0x0698, 0xFB8A, AVT::Final},
    {0x06A9, 0xFB8E, AVT::Medial},   {0x06AF, 0xFB92, AVT::Medial}, {0x06CC, 0xFBFC, AVT::Medial},
};
// The lam-alef ligatures: no general letter, joined only to the letter before.
constexpr char32_t kLamAlef[] = {0xFEF5, 0xFEF7, 0xFEF9, 0xFEFB};

// Each pair is listed both ways because the lookup compares only the first member.
// TryGetMirroredCharacter gives up above 0xBB, so a higher character added here also needs that
// limit raised.
constexpr std::pair<char32_t, char32_t> kMirrors[] = {
    {'<', '>'}, {'>', '<'}, {'(', ')'}, {')', '('}, {'[', ']'}, {']', '['}, {'{', '}'}, {'}', '{'}, {0xAB, 0xBB}, {0xBB, 0xAB}};

constexpr std::string_view kBuiltinTags[] = {"b", "i", "size", "color", "material", "quad"};

// Known tag names as hashes, the opening and the slash form of each. It is built on first use, and
// AddTag extends the same set for the rest of the process.
std::unordered_set<std::uint32_t>& TagSet() {
    static std::unordered_set<std::uint32_t> s_Set = [] {
        std::unordered_set<std::uint32_t> set;
        for (std::string_view t : kBuiltinTags) {
            const std::u32string name(t.begin(), t.end());
            set.insert(RTLSupport::CalculateTagHashCode(name, 0));
            set.insert(RTLSupport::CalculateSlashTagHashCode(name));
        }
        return set;
    }();
    return s_Set;
}

// Attributes are left out of the hash, so "color=red" hashes the same as "color".
constexpr bool StopsTagName(char32_t c) { return c == ' ' || c == '=' || c == '>'; }
constexpr std::uint32_t HashStep(std::uint32_t h, char32_t c) {
    // Folding ASCII letters to upper case makes tag names case-insensitive: "b" and "B" both hash
    // to 66 from a start of 0.
    if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    return (h * 33u) ^ static_cast<std::uint32_t>(c);
}

// Only this many characters of a name in the text are hashed, the slash of a closing tag included,
// so a registered name must fit within it to be recognised.
constexpr int kMaxTagName = 16;
// Bounds the search for the closing bracket, so a lone '<' does not cause a scan of the whole
// remaining text.
constexpr int kMaxTagTail = 128;

// Shadda combined with a following or preceding mark; 0 when the mark has no combined form.
char32_t ShaddaWith(char32_t mark) {
    switch (mark) {
        case 0x064C: return 0xFC5E;
        case 0x064D: return 0xFC5F;
        case 0x064E: return 0xFC60;
        case 0x064F: return 0xFC61;
        case 0x0650: return 0xFC62;
        case 0x0670: return 0xFC63;
        default: return 0;
    }
}

// The working storage of Fix, kept between calls so that a warm Fix allocates only its result.
struct Scratch {
    std::u32string decoded;
    std::u32string visual;
    RTLSupport::RTLString work;
    RTLSupport::TashkeelFixerScope tashkeel;
};
// Fix refills each part before using it, so only capacity carries over from one call to the next.
Scratch& Work() {
    static Scratch s_Scratch;
    return s_Scratch;
}

}  // namespace

// --- RTLCharacter ---------------------------------------------------------------------------

RTLSupport::RTLCharacter::RTLCharacter(char32_t c)
    : Input(c),
      IsolatedValue(GlyphFixer::IsolatedForm(c)),
      IsRTL(IsRTLLetter(c)),
      IsTashkeel(IsTashkeelLetter(c)),
      MaxVariantType(GetMaxVariantType(IsolatedValue)),
      IsNumber(engine::unicode::IsNumber(c)) {}

// Directional: this letter must be able to join forward and the other to be joined from behind.
// Beh (Medial) connects to alef (Final), but alef does not connect to a following beh. The
// comparison relies on the enum values rising from Isolated through Final and Initial to Medial.
bool RTLSupport::RTLCharacter::CanConnectTo(const RTLCharacter& other) const {
    return IsRTL && other.IsRTL && static_cast<int>(MaxVariantType) >= static_cast<int>(AVT::Initial) &&
           static_cast<int>(other.MaxVariantType) >= static_cast<int>(AVT::Final);
}

// m_Start is left alone because it is set again when the first character enters the empty slice.
void RTLSupport::RTLSlice::Clear() {
    m_Length = 0;
    m_Direction = LDir::Unknown;
    m_NumberBlocks.clear();
}

// --- tables ---------------------------------------------------------------------------------

namespace {

// Direct lookups over the spans the forms lie in (every character of a text is asked).
constexpr char32_t kGeneralFirst = 0x0621, kGeneralLast = 0x06CC;
constexpr char32_t kFormFirst = 0xFB50, kFormLast = 0xFEFF;

// Indexed by offset from the start of each span. Beh, 0x0628, is isolated[7] and holds 0xFE8F,
// whose highest variant lies in max[0x33F]. An entry added to kForms must lie inside both spans,
// or the constructor writes outside the arrays.
struct FormTables {
    char32_t isolated[kGeneralLast - kGeneralFirst + 1] = {};
    std::uint8_t max[kFormLast - kFormFirst + 1] = {};
    FormTables() {
        for (const LetterForm& f : kForms) {
            isolated[f.general - kGeneralFirst] = f.isolated;
            max[f.isolated - kFormFirst] = static_cast<std::uint8_t>(f.max);
        }
        for (char32_t l : kLamAlef) max[l - kFormFirst] = static_cast<std::uint8_t>(AVT::Final);
    }
};
const FormTables& Forms() {
    static const FormTables s_Tables;
    return s_Tables;
}

}  // namespace

char32_t GlyphFixer::IsolatedForm(char32_t c) {
    if (c < kGeneralFirst || c > kGeneralLast) return c;
    const char32_t f = Forms().isolated[c - kGeneralFirst];
    // A zero slot marks a character in the span without a listed form, such as 0x0640; it passes
    // through unchanged.
    return f ? f : c;
}

// Expects a presentation form. A general letter lies below the span and comes back as Isolated, so
// letters go through IsolatedForm first.
RTLSupport::ArabicVariantType RTLSupport::GetMaxVariantType(char32_t c) {
    if (c < kFormFirst || c > kFormLast) return AVT::Isolated;
    return static_cast<AVT>(Forms().max[c - kFormFirst]);
}

bool RTLSupport::TryGetMirroredCharacter(char32_t character, char32_t& mirrored) {
    if (character > 0xBB) return false;
    for (const auto& [from, to] : kMirrors)
        if (from == character) {
            mirrored = to;
            return true;
        }
    return false;
}

bool RTLSupport::AnyRTLLetter(std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        // ASCII holds no right-to-left letter: skip it without decoding.
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            ++i;
            continue;
        }
        // The decoder takes i by reference, and the loop relies on it to move past the sequence.
        if (IsRTLLetter(engine::DecodeUtf8At(utf8, i))) return true;
    }
    return false;
}

// --- tags -----------------------------------------------------------------------------------

std::uint32_t RTLSupport::CalculateTagHashCode(std::u32string_view tag, std::uint32_t hashCode) {
    for (char32_t c : tag) {
        if (StopsTagName(c)) break;
        hashCode = HashStep(hashCode, c);
    }
    return hashCode;
}

// Leaves index on the character that ended the name, or past the last one hashed, and TagAt
// continues its search from there.
std::uint32_t RTLSupport::CalculateTagHashCode(const RTLString& target, int& index) {
    std::uint32_t h = 0;
    for (int n = 0; n < kMaxTagName && index < target.Length(); ++n, ++index) {
        const char32_t c = target[index].IsolatedValue;
        if (StopsTagName(c)) break;
        h = HashStep(h, c);
    }
    return h;
}

bool RTLSupport::ValidateTagHashCode(std::uint32_t hashCode) { return TagSet().count(hashCode) != 0; }

void RTLSupport::AddTag(std::string_view tag) {
    const std::u32string name = engine::DecodeUtf8(tag);
    TagSet().insert(CalculateTagHashCode(name, 0));
    TagSet().insert(CalculateSlashTagHashCode(name));
}

// --- working string -------------------------------------------------------------------------

void RTLSupport::RTLString::Assign(std::u32string_view text) {
    m_Characters.clear();
    m_Slices.clear();
    // Back to Auto, so that the blocks of the new text decide the direction and not a setting from
    // the previous one.
    Direction = RTLSupport::Direction::Auto;
    for (char32_t c : text) m_Characters.emplace_back(c);
}

// An index past the end is padded with null characters: inserting at 5 into 3 characters adds two
// nulls first. A negative index counts as 0.
void RTLSupport::RTLString::Insert(int index, const RTLCharacter& value) {
    if (index < 0) index = 0;
    while (Length() < index) m_Characters.push_back(RTLCharacter::Null());
    m_Characters.insert(m_Characters.begin() + index, value);
}

void RTLSupport::RTLString::Add(const RTLSlice& slice) {
    if (slice.IsEmpty()) return;
    // The number blocks go directly behind the block that contains them. ToString depends on this
    // adjacency to find them.
    m_Slices.push_back({slice.CType, slice.m_Direction, slice.m_Start, slice.m_Length});
    m_Slices.insert(m_Slices.end(), slice.m_NumberBlocks.begin(), slice.m_NumberBlocks.end());
}

void RTLSupport::RTLString::RemoveInvalidCharacters() {
    // This shifts characters, so it must run before any block records its indices.
    std::erase_if(m_Characters, [](const RTLCharacter& c) { return c.Output() == 0; });
}

bool RTLSupport::RTLString::IsRTLDirection() const {
    if (Direction != RTLSupport::Direction::Auto) return Direction == RTLSupport::Direction::RTL;
    // The first block with a known direction decides for the whole text. Leading digits, spaces
    // and tags have none and are passed over; if no block has one, the text counts as
    // left-to-right.
    for (const RTLSlice::Block& b : m_Slices)
        if (b.Direction != LDir::Unknown) return b.Direction == LDir::RTL;
    return false;
}

void RTLSupport::RTLString::Dispose() {
    m_Characters.clear();
    m_Slices.clear();
}

// Blocks are written in their stored order; only the characters inside a block may be reversed.
// With XYZ as right-to-left letters, left-to-right text "ab XYZ" becomes "ab ZYX", while
// right-to-left text "XYZ ab" becomes "XYZ ba". The second form still has to be laid out from the
// right, which is why Fix also reports the direction.
void RTLSupport::RTLString::ToString(std::u32string& out) {
    const bool rtl = IsRTLDirection();
    const int length = Length();
    out.assign(static_cast<std::size_t>(length), U'\0');
    int w = 0;
    auto put = [&](int at, bool mirror) {
        RTLCharacter& c = ElementAt(at);
        char32_t m = 0;
        // The mirrored character also replaces the one in the working string, so this is not a
        // read-only pass.
        if (mirror && TryGetMirroredCharacter(c.Output(), m)) c = RTLCharacter(m);
        // The position advances even when nothing fits, so blocks covering more than the text
        // cannot write past the buffer; the final resize uses the smaller of the two counts.
        if (w < length) out[static_cast<std::size_t>(w)] = c.Output();
        ++w;
    };
    const auto count = m_Slices.size();
    for (std::size_t bi = 0; bi < count; ++bi) {
        const RTLSlice::Block b = m_Slices[bi];
        if (b.CType == CType::Number) continue;  // owned by the block before it
        const int start = std::clamp(b.Start, 0, length);
        const int end = std::clamp(b.Start + b.Length, start, length);
        bool reversed = false, mirror = false;
        // Tags keep their order and brackets in both directions, otherwise they could no longer be
        // read as markup.
        if (b.CType == CType::Tag) {
        } else if (b.Direction == LDir::RTL) {
            reversed = !rtl;
            mirror = true;
        } else if (b.Direction == LDir::LTR) {
            reversed = rtl;
        } else {
            mirror = rtl;
        }
        const int spanStart = w;
        if (reversed)
            for (int i = end - 1; i >= start; --i) put(i, mirror);
        else
            for (int i = start; i < end; ++i) put(i, mirror);
        const int spanEnd = std::min(w, length);  // [spanStart, spanEnd) was written

        // Digits read left to right even among right-to-left letters, so they are written again
        // over the block's output. Left-to-right blocks need no correction, since their digits
        // already run the same way as their letters.
        const bool rewrite = b.CType != CType::Tag && (b.Direction == LDir::RTL || (b.Direction == LDir::Unknown && rtl));
        for (std::size_t ni = bi + 1; ni < count && m_Slices[ni].CType == CType::Number; ++ni) {
            if (!rewrite) continue;
            const RTLSlice::Block& n = m_Slices[ni];
            // Finds where the number landed, counting back from the end of the written block. For
            // the block "XY12", left-to-right text first gets "21YX"; first is 4 - (2 + 2) = 0 and
            // the rewrite gives "12YX". In right-to-left text the block stays "XY12", first is 4 -
            // (4 - 2) = 2, and the digits go in backwards as "XY21", matching the layout from the
            // right.
            const int first = reversed ? w - (n.Start - b.Start + n.Length) : w - (b.Start + b.Length - n.Start);
            for (int k = 0; k < n.Length; ++k) {
                const int src = n.Start + k;
                const int dst = first + (rtl ? n.Length - 1 - k : k);
                // Digits stay inside the span their block was written to.
                if (src < start || src >= end || dst < spanStart || dst >= spanEnd) continue;
                out[static_cast<std::size_t>(dst)] = (*this)[src].Output();
            }
        }
    }
    out.resize(static_cast<std::size_t>(std::min(w, length)));
}

// --- tashkeel -------------------------------------------------------------------------------

void RTLSupport::TashkeelFixerScope::Begin(RTLString& target) {
    Target = &target;
    Locations.clear();
    constexpr auto kShadda = static_cast<char32_t>(TashkeelLetter::Shadda);
    int i = 0;
    while (i < target.Length()) {
        const RTLCharacter c = target[i];
        if (!c.IsTashkeel) {
            ++i;
            continue;
        }
        // Shadda and the mark after it become one entry. Removing the shadda puts the second mark
        // at i, and the step skips it; the erase at the end takes it out. Letter, shadda, fatha,
        // letter leaves {1, 0xFC60} and two letters.
        if (c.Input == kShadda && i + 1 < target.Length() && ShaddaWith(target[i + 1].Input) != 0) {
            Locations.push_back({i, RTLCharacter(ShaddaWith(target[i + 1].Input))});
            target.RemoveAt(i);
            i += 1;
        } else if (c.Input == kShadda && i > 0 && ShaddaWith(target[i - 1].Input) != 0 && !Locations.empty()) {
            // The mark before the shadda already has an entry, so that entry's value is replaced
            // instead of adding one. After the removal the shadda sits at i - 1, so i already
            // points at the next character.
            Locations.back().Value = RTLCharacter(ShaddaWith(target[i - 1].Input));
            target.RemoveAt(i - 1);
        } else {
            Locations.push_back({i, c});
            ++i;
        }
    }
    std::erase_if(target.m_Characters, [](const RTLCharacter& ch) { return ch.IsTashkeel; });
}

void RTLSupport::TashkeelFixerScope::Restore() {
    // The target is forgotten after each restore, so a second call without a new Begin does
    // nothing.
    if (!Target) return;
    // Positions rise strictly, so inserting each in turn equals one merge pass.
    bool rising = true;
    for (std::size_t k = 1; k < Locations.size(); ++k) rising = rising && Locations[k].Index > Locations[k - 1].Index;
    if (!rising || Locations.empty() || Locations.front().Index < 0) {
        // Fallback for positions that do not rise or start below zero: insert one by one, moving
        // the tail each time.
        for (const TashkeelLocation& l : Locations) Target->Insert(l.Index, l.Value);
    } else {
        auto& src = Target->m_Characters;
        m_Merged.clear();
        std::size_t j = 0;
        for (const TashkeelLocation& l : Locations) {
            // The index counts positions in the merged result, marks included, so it is compared
            // with the size built so far. When the letters run out, nulls fill the gap just as
            // Insert would.
            while (m_Merged.size() < static_cast<std::size_t>(l.Index))
                m_Merged.push_back(j < src.size() ? src[j++] : RTLCharacter::Null());
            m_Merged.push_back(l.Value);
        }
        m_Merged.insert(m_Merged.end(), src.begin() + static_cast<std::ptrdiff_t>(std::min(j, src.size())), src.end());
        src.swap(m_Merged);
    }
    Locations.clear();
    Target = nullptr;
}

// --- glyphs ---------------------------------------------------------------------------------

void GlyphFixer::Fix(RTLSupport::RTLString& target) {
    using C = RTLSupport::RTLCharacter;
    for (int i = 0; i < target.Length(); ++i) {
        C c = target[i];
        if (!c.IsRTL) continue;
        C n = target.At(i + 1);
        const C p = target.At(i - 1);
        // Lam followed by one of four alef forms is drawn as a single ligature.
        if (c.IsolatedValue == 0xFEDD) {
            char32_t lig = 0;
            switch (n.IsolatedValue) {
                case 0xFE81: lig = 0xFEF5; break;
                case 0xFE83: lig = 0xFEF7; break;
                case 0xFE87: lig = 0xFEF9; break;
                case 0xFE8D: lig = 0xFEFB; break;
                default: break;
            }
            if (lig != 0) {
                c = C(lig);
                // The alef is blanked, not removed, because the stored mark positions count every
                // character. LigatureFixer drops the blank once the marks are back.
                target.ElementAt(i + 1) = C::Null();
                n = target.At(i + 2);
            }
        }
        // The form follows from which sides join. In beh, beh, alef the first has only a next
        // neighbour and becomes Initial, the second has both and becomes Medial, and the alef
        // becomes Final.
        const bool fromPrev = p.CanConnectTo(c), toNext = c.CanConnectTo(n);
        c.set_ExpectedVariantType(fromPrev && toNext ? AVT::Medial
                                  : toNext           ? AVT::Initial
                                  : fromPrev         ? AVT::Final
                                                     : AVT::Isolated);
        target.ElementAt(i) = c;
    }
}

// --- runs -----------------------------------------------------------------------------------

namespace {

// Collects characters into three pending slices that lie in the text in the order letter, number,
// other, without gaps. Merge only adds lengths, so this order must hold whenever slices are
// joined.
struct Runs {
    RTLSupport::RTLString& s;
    Slice& letter;
    Slice& number;
    Slice& other;

    void AddTo(Slice& slice, int i) {
        const RTLSupport::RTLCharacter& c = s[i];
        // The first letter fixes the direction of a letter slice; digits and punctuation merged in
        // earlier leave it unknown.
        if (slice.CType == CType::Letter && slice.m_Direction == LDir::Unknown && engine::unicode::IsLetter(c.IsolatedValue))
            slice.m_Direction = c.IsRTL ? LDir::RTL : LDir::LTR;
        if (slice.IsEmpty()) slice.m_Start = i;
        ++slice.m_Length;
    }
    static void Merge(Slice& from, Slice& into) {
        if (from.IsEmpty()) return;
        // A number swallowed by a larger slice leaves a record of its place, so that ToString can
        // put its digits in reading order.
        if (from.CType == CType::Number)
            into.m_NumberBlocks.push_back({CType::Number, from.m_Direction, from.m_Start, from.m_Length});
        if (into.IsEmpty()) into.m_Start = from.m_Start;
        into.m_Length += from.m_Length;
        from.Clear();
    }
    void Emit(Slice& slice) {
        s.Add(slice);
        slice.Clear();
    }
    void Flush() {
        // Pending digits belong to the letter slice before them, so they are joined to it before
        // it is emitted. Empty slices are ignored by Add.
        Merge(number, letter);
        Emit(letter);
        Emit(other);
    }
    void AddLetter(int i) {
        Merge(number, letter);
        const bool rtl = s[i].IsRTL;
        // Spaces and punctuation between letters of the same direction join the run, so "a b" is
        // one block. At a change of direction they become a block of their own, whose direction
        // stays unknown.
        if ((letter.m_Direction == LDir::RTL && rtl) || (letter.m_Direction == LDir::LTR && !rtl)) {
            Merge(other, letter);
        } else {
            Emit(letter);
            Emit(other);
        }
        AddTo(letter, i);
    }
    void AddNumber(int i) {
        auto separator = [&] {
            if (other.m_Length != 1) return false;
            const char32_t c = s[other.m_Start].IsolatedValue;
            return c == '.' || c == ',' || c == ':';
        };
        // A single '.', ',' or ':' between digits stays part of the number: "3.14" becomes one
        // number of length 4, not two that could be placed separately.
        if (!number.IsEmpty() && separator()) {
            Merge(other, number);
        } else if (!other.IsEmpty()) {
            // Anything else pending ends the earlier number. Both go into the letter slice in text
            // order, so that the new number starts directly behind them.
            Merge(number, letter);
            Merge(other, letter);
        }
        AddTo(number, i);
    }
    // Length of the tag starting at i, or 0 when none starts there.
    int TagAt(int i) const {
        int index = i + 1;
        const std::uint32_t h = RTLSupport::CalculateTagHashCode(s, index);
        if (!RTLSupport::ValidateTagHashCode(h)) return 0;
        for (int k = 0; k < kMaxTagTail && index + k < s.Length(); ++k) {
            const char32_t c = s[index + k].IsolatedValue;
            // A second '<' before the closing bracket means the first was ordinary text.
            if (c == '<') return 0;
            // The length includes both brackets. For "<color=red>" at i = 0 the name ends at index
            // 6, '>' is found at k = 4, and the result is 11.
            if (c == '>') return index + k - i + 1;
        }
        return 0;
    }
};

}  // namespace

void LigatureFixer::Fix(RTLSupport::RTLString& target, bool isRichText) {
    // Drops the blanks left by ligatures first, since the blocks below store positions in the
    // final text.
    target.RemoveInvalidCharacters();
    static Slice s_Letter(CType::Letter), s_Number(CType::Number), s_Other(CType::Other);
    s_Letter.Clear();
    s_Number.Clear();
    s_Other.Clear();
    Runs runs{target, s_Letter, s_Number, s_Other};
    for (int i = 0; i < target.Length(); ++i) {
        const RTLSupport::RTLCharacter& c = target[i];
        if (isRichText && c.IsolatedValue == '<') {
            if (const int len = runs.TagAt(i); len > 0) {
                // Text before the tag must be emitted first, because ToString writes blocks in the
                // order they were added.
                runs.Flush();
                target.Add(Slice::Block{CType::Tag, LDir::Unknown, i, len});
                // The loop's own increment then lands on the character after '>'.
                i += len - 1;
                continue;
            }
        }
        if (engine::unicode::IsLetter(c.IsolatedValue))
            runs.AddLetter(i);
        else if (c.IsNumber)
            runs.AddNumber(i);
        else
            runs.AddTo(s_Other, i);
    }
    runs.Flush();
}

// --- Fix ------------------------------------------------------------------------------------

std::string RTLSupport::Fix(std::string_view utf8, bool isRichText, bool& isRTL) {
    isRTL = false;
    // Text without right-to-left letters is returned unchanged, tags included, and never touches
    // the shared storage.
    if (!AnyRTLLetter(utf8)) return std::string(utf8);
    Scratch& w = Work();
    w.decoded.clear();
    engine::AppendDecodedUtf8(utf8, w.decoded);
    w.work.Assign(w.decoded);
    // Marks stay out while glyphs are chosen; left in, they would stand between two letters and
    // break the join.
    w.tashkeel.Begin(w.work);
    GlyphFixer::Fix(w.work);
    w.tashkeel.Restore();
    LigatureFixer::Fix(w.work, isRichText);
    w.work.ToString(w.visual);
    // Must be read before Dispose, which clears the blocks that an automatic direction is derived
    // from.
    isRTL = w.work.IsRTLDirection();
    w.work.Dispose();
    std::string out;
    // Presentation forms take three bytes each in UTF-8. Characters needing four can still make
    // the string grow.
    out.reserve(w.visual.size() * 3);
    engine::AppendEncodedUtf8(w.visual, out);
    return out;
}

}  // namespace RTLText
