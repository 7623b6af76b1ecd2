#include "engine/ui/Text.h"

namespace engine::ui {

namespace {
// Malformed bytes become U+FFFD rather than being dropped or read past the end.
std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc >> 6) != 0x2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? static_cast<std::size_t>(len) : 1;
    }
    return out;
}

bool StartsWith(const std::u32string& s, std::size_t at, const char* prefix) {
    for (std::size_t k = 0; prefix[k]; ++k)
        if (at + k >= s.size() || s[at + k] != static_cast<char32_t>(prefix[k])) return false;
    return true;
}

// The tags that take no room: b, i, color, size, material and their closings.
std::u32string StripTags(const std::u32string& s) {
    static const char* kTags[] = {"<b>", "</b>", "<i>", "</i>", "</color>", "</size>", "</material>"};
    static const char* kOpen[] = {"<color=", "<size=", "<material="};
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        bool skipped = false;
        if (s[i] == U'<') {
            for (const char* t : kTags)
                if (StartsWith(s, i, t)) {
                    i += std::char_traits<char>::length(t);
                    skipped = true;
                    break;
                }
            if (!skipped)
                for (const char* t : kOpen)
                    if (StartsWith(s, i, t)) {
                        const std::size_t close = s.find(U'>', i);
                        if (close == std::u32string::npos) break;
                        i = close + 1;
                        skipped = true;
                        break;
                    }
        }
        if (!skipped) out.push_back(s[i++]);
    }
    return out;
}
}  // namespace

void Text::set_text(const std::string& value) {
    if (m_Text == value) return;
    m_Text = value;
    SetVerticesDirty();
    SetLayoutDirty();
}

std::u32string Text::visibleText() const {
    std::u32string t = DecodeUtf8(m_Text);
    return m_SupportRichText ? StripTags(t) : t;
}

std::vector<std::u32string> Text::GetLines(float width) const {
    const std::u32string t = visibleText();
    std::vector<std::u32string> paragraphs(1);
    for (char32_t c : t) {
        if (c == U'\n') {
            paragraphs.emplace_back();
        } else if (c != U'\r') {
            paragraphs.back().push_back(c);
        }
    }
    const float advance = characterAdvance();
    const bool wrap = m_HorizontalOverflow == HorizontalWrapMode::Wrap && width > 0 && advance > 0;
    if (!wrap) return paragraphs;
    const std::size_t perLine = std::max<std::size_t>(1, static_cast<std::size_t>(width / advance + 0.0001f));
    std::vector<std::u32string> lines;
    for (const std::u32string& p : paragraphs) {
        if (p.size() <= perLine) {
            lines.push_back(p);
            continue;
        }
        std::u32string line;
        std::size_t i = 0;
        while (i < p.size()) {
            // Next word (with the spaces before it).
            std::size_t j = i;
            while (j < p.size() && p[j] == U' ') ++j;
            while (j < p.size() && p[j] != U' ') ++j;
            std::u32string word = p.substr(i, j - i);
            if (line.size() + word.size() <= perLine) {
                line += word;
            } else {
                if (!line.empty()) lines.push_back(line);
                std::size_t start = word.find_first_not_of(U' ');
                word = start == std::u32string::npos ? std::u32string() : word.substr(start);
                // A word longer than the line breaks by character.
                while (word.size() > perLine) {
                    lines.push_back(word.substr(0, perLine));
                    word = word.substr(perLine);
                }
                line = word;
            }
            i = j;
        }
        lines.push_back(line);
    }
    return lines;
}

float Text::preferredWidth() const {
    float w = 0;
    for (const auto& line : GetLines(0)) w = Mathf::Max(w, static_cast<float>(line.size()) * characterAdvance());
    return w;
}

float Text::preferredHeight() const {
    RectTransform* rt = rectTransform();
    const float width = rt ? rt->rect().width() : 0.0f;
    if (visibleText().empty()) return 0;
    return static_cast<float>(GetLines(width).size()) * lineHeight();
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    const Rect r = GetPixelAdjustedRect();
    auto lines = GetLines(r.width());
    const float lh = lineHeight();
    const float adv = characterAdvance();
    if (m_VerticalOverflow == VerticalWrapMode::Truncate && lh > 0) {
        const auto fit = static_cast<std::size_t>(Mathf::Max(0.0f, r.height() / lh + 0.0001f));
        if (lines.size() > fit) lines.resize(fit);
    }
    const float blockHeight = static_cast<float>(lines.size()) * lh;
    const int a = static_cast<int>(m_Alignment);
    const float hAlign = static_cast<float>(a % 3) * 0.5f;
    const float vAlign = static_cast<float>(a / 3) * 0.5f;
    const float top = r.yMax() - (r.height() - blockHeight) * vAlign;
    const Color32 c(m_Color);
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const auto& line = lines[li];
        const float lineWidth = static_cast<float>(line.size()) * adv;
        const float x0 = r.xMin() + (r.width() - lineWidth) * hAlign;
        const float yTop = top - static_cast<float>(li) * lh;
        const float yBottom = yTop - static_cast<float>(m_FontSize);
        for (std::size_t k = 0; k < line.size(); ++k) {
            if (line[k] == U' ' || line[k] == U'\t') continue;
            const float x = x0 + static_cast<float>(k) * adv;
            const int start = vh.currentVertCount();
            vh.AddVert(Vector3(x, yBottom, 0), c, Vector2(0, 0));
            vh.AddVert(Vector3(x, yTop, 0), c, Vector2(0, 1));
            vh.AddVert(Vector3(x + adv, yTop, 0), c, Vector2(1, 1));
            vh.AddVert(Vector3(x + adv, yBottom, 0), c, Vector2(1, 0));
            vh.AddTriangle(start, start + 1, start + 2);
            vh.AddTriangle(start + 2, start + 3, start);
        }
    }
}

}  // namespace engine::ui
