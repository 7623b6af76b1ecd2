/*
 * Writes smart-format texts in two passes: the parser turns the text into a tree of literals and
 * placeholders, then the evaluator walks the tree, finds each placeholder's value and writes it or
 * hands it to a formatter extension. A parse error gives back the whole text, while a placeholder
 * that fails during evaluation costs only itself. Two limits bound the recursion: one for
 * placeholders nested within a text, one for texts whose variables format further texts.
 */
#include "engine/localization/SmartFormatter.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Debug.h"

namespace engine::localization {

namespace {

struct Placeholder;
// Node and Placeholder contain each other, so a node holds its placeholder by pointer while that
// type is still incomplete.
struct Node {
    std::string literal;
    std::shared_ptr<Placeholder> placeholder;  // null for literal text
};
using Nodes = std::vector<Node>;

// The format is kept twice: as nodes for plain placeholders, and as unparsed text for extensions.
// The raw text includes both braces and is what a failed placeholder leaves in the output.
struct Placeholder {
    std::vector<std::string> selectors;
    std::string formatterName;
    std::string options;
    std::string formatText;
    Nodes format;
    std::string raw;
};

// The cast matters: isalnum is undefined for negative char values, which bytes outside ASCII can
// be.
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIndex(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
bool HasPlaceholder(const Nodes& nodes) {
    return std::any_of(nodes.begin(), nodes.end(), [](const Node& n) { return n.placeholder != nullptr; });
}

// "global.playerName" gives two selectors and empty text gives none, which stands for the current
// value. A trailing dot gives an empty last selector.
std::vector<std::string> SplitSelectors(std::string_view text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = text.find('.', start);
        out.emplace_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return out;
}

// All methods share the cursor i and advance it past what they consumed. A false result means
// error is set and the parse is over.
struct Parser {
    std::string_view s;
    const SmartFormatter& formatter;
    std::size_t i = 0;
    std::string error;
    int nesting = 0;

    bool Fail(std::string why) {
        error = std::move(why);
        return false;
    }

    // Until the end (top level) or an unmatched '}' (inside a placeholder, left unread).
    bool ParseNodes(Nodes& out, bool nested) {
        std::string literal;
        auto flush = [&] {
            if (!literal.empty()) out.push_back({std::move(literal), nullptr});
            // A moved-from string has unspecified contents, so it is cleared before it collects
            // the next literal.
            literal.clear();
        };
        while (i < s.size()) {
            char c = s[i];
            // A backslash before any other character stays in the text as an ordinary character.
            if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '{' || s[i + 1] == '}' || s[i + 1] == '\\')) {
                literal += s[i + 1];
                i += 2;
            } else if (c == '{') {
                flush();
                if (!ParsePlaceholder(out)) return false;
            } else if (c == '}' && nested) {
                flush();
                return true;
            } else {
                literal += c;
                ++i;
            }
        }
        flush();
        // Reaching the end is only an error inside a placeholder. At the top level a lone '}' has
        // already been taken as literal text.
        return nested ? Fail("a placeholder is not closed") : true;
    }

    bool ParsePlaceholder(Nodes& out) {
        std::size_t start = i++;
        std::size_t selectorStart = i;
        while (i < s.size() && s[i] != ':' && s[i] != '}') {
            if (s[i] == '{') return Fail("'{' inside a placeholder's selectors");
            ++i;
        }
        if (i >= s.size()) return Fail("a placeholder is not closed");
        auto p = std::make_shared<Placeholder>();
        p->selectors = SplitSelectors(s.substr(selectorStart, i - selectorStart));
        if (s[i] == ':') {
            ++i;
            ReadFormatterName(*p);
            // Taken after the formatter name is read, so the format text leaves the name out. For
            // "{0:localize_key(tips_1)}" the cursor is now on the closing brace and the format is
            // empty.
            std::size_t formatStart = i;
            // Parsing, evaluating and freeing recurse once per level: bound it.
            if (nesting == SmartFormatter::kMaxNesting)
                return Fail("placeholders nested deeper than " + std::to_string(SmartFormatter::kMaxNesting));
            ++nesting;
            bool parsed = ParseNodes(p->format, true);
            --nesting;
            if (!parsed) return false;
            p->formatText = std::string(s.substr(formatStart, i - formatStart));
        }
        ++i;  // the closing '}'
        p->raw = std::string(s.substr(start, i - start));
        out.push_back({{}, std::move(p)});
        return true;
    }

    // "name(options):", "name:", "name()" or a known "name" alone; anything else is format text.
    void ReadFormatterName(Placeholder& p) {
        std::size_t j = i;
        while (j < s.size() && IsNameChar(s[j])) ++j;
        if (j == i || j >= s.size()) return;
        std::string_view name = s.substr(i, j - i);
        if (s[j] == '(') {
            std::string options;
            std::size_t k = j + 1;
            while (k < s.size() && s[k] != ')') {
                // A backslash lets the next character into the options as it is, so "a\)b" gives
                // "a)b" instead of ending at the parenthesis.
                if (s[k] == '\\' && k + 1 < s.size()) ++k;
                options += s[k++];
            }
            // Returning without moving i leaves everything as format text: in "{0:total(x) left}"
            // a space follows the parenthesis, so "total" is not taken as a formatter.
            if (k >= s.size() || k + 1 >= s.size() || (s[k + 1] != ':' && s[k + 1] != '}')) return;
            p.formatterName = name;
            p.options = std::move(options);
            i = s[k + 1] == ':' ? k + 2 : k + 1;
        } else if (s[j] == ':') {
            p.formatterName = name;
            i = j + 1;
        } else if (s[j] == '}' && formatter.FindExtension(name)) {
            p.formatterName = name;
            i = j;
        }
    }
};

}  // namespace

// Declared outside the unnamed namespace, which makes it the Evaluator that SmartFormatter names
// as its friend. It holds references and a view, so it must not outlive the Format call that
// builds it.
struct Evaluator {
    const SmartFormatter& formatter;
    const std::vector<FormatValue>& args;
    const VariablesGroup* locals;
    int depth;
    std::string_view source;

    void Write(const Nodes& nodes, const FormatValue& current, std::string& out) const {
        for (const Node& node : nodes) {
            if (!node.placeholder) {
                out += node.literal;
                continue;
            }
            const Placeholder& p = *node.placeholder;
            std::string why;
            FormatValue value;
            std::size_t mark = out.size();
            if (Resolve(p, current, value, why) && Apply(p, value, out, why)) continue;
            // Drops whatever a formatter wrote before it failed. If the output was "Hi " and the
            // formatter added "Bo", it goes back to three characters before the raw placeholder is
            // added.
            out.resize(mark);
            out += p.raw;
            Debug::LogFormat(LogType::Warning, "Smart format: cannot write {0} in \"{1}\": {2}", p.raw, source, why);
        }
    }

    bool Resolve(const Placeholder& p, const FormatValue& current, FormatValue& value, std::string& why) const {
        const auto& sel = p.selectors;
        if (sel.empty()) {
            value = current;
            return true;
        }
        std::size_t next = 1;
        const std::string& first = sel[0];
        const FormatDictionary* scope = current.AsDictionary();
        if (IsIndex(first)) {
            // Nine digits fit an unsigned long everywhere; longer indexes count as missing, so
            // stoul cannot throw for being out of range.
            std::size_t index = first.size() > 9 ? args.size() : std::stoul(first);
            if (index >= args.size()) {
                why = "argument " + first + " is missing";
                return false;
            }
            value = args[index];
        } else if (auto it = scope ? scope->find(first) : FormatDictionary::const_iterator{}; scope && it != scope->end()) {
            value = it->second;
        } else if (IVariable* local = locals ? locals->Find(first) : nullptr) {
            // A variable may itself be a localised string that formats another text, so the depth
            // grows by one here and strings that refer to each other stop at kMaxDepth.
            value = local->GetSourceValue(depth + 1);
        } else if (auto group = formatter.GetGroup(first)) {
            IVariable* variable = sel.size() > 1 ? group->Find(sel[1]) : nullptr;
            if (!variable) {
                why = "the group " + first + " has no variable " + (sel.size() > 1 ? sel[1] : std::string());
                return false;
            }
            value = variable->GetSourceValue(depth + 1);
            // The group and its variable used up two selectors; the other sources use one. The
            // loop below walks the rest through dictionaries.
            next = 2;
        } else {
            why = "nothing is named " + first;
            return false;
        }
        for (; next < sel.size(); ++next) {
            const FormatDictionary* dict = value.AsDictionary();
            auto it = dict ? dict->find(sel[next]) : FormatDictionary::const_iterator{};
            if (!dict || it == dict->end()) {
                why = "no value " + sel[next];
                return false;
            }
            value = it->second;
        }
        return true;
    }

    bool Apply(const Placeholder& p, const FormatValue& value, std::string& out, std::string& why) const {
        if (!p.formatterName.empty()) {
            IFormatterExtension* extension = formatter.FindExtension(p.formatterName);
            if (!extension) {
                why = "no formatter is named " + p.formatterName;
                return false;
            }
            FormattingInfo info{value, p.options, p.formatText, out};
            bool handled = false;
            // An extension's standard exception becomes an ordinary failure, so the rest of the
            // text is still written.
            try {
                handled = extension->TryEvaluateFormat(info);
            } catch (const std::exception& e) {
                why = e.what();
                return false;
            }
            if (!handled) why = "the formatter " + p.formatterName + " did not take the value";
            return handled;
        }
        // For "{user:{name} ({age})}" the inner nodes are written with the user as current value.
        // Inner failures are handled by that Write call, so the outer placeholder still succeeds.
        // A format without placeholders is ignored and the value is written alone.
        if (HasPlaceholder(p.format)) {
            Write(p.format, value, out);
        } else {
            out += value.ToText();
        }
        return true;
    }
};

void SmartFormatter::AddExtension(std::shared_ptr<IFormatterExtension> extension) {
    if (!extension) return;
    auto names = extension->Names();
    // One shared name is enough to remove the older extension entirely: if it had "a" and "b" and
    // the new one has only "b", "a" is no longer found.
    std::erase_if(m_Extensions, [&](const std::shared_ptr<IFormatterExtension>& e) {
        auto theirs = e->Names();
        return std::any_of(names.begin(), names.end(),
                           [&](const std::string& n) { return std::find(theirs.begin(), theirs.end(), n) != theirs.end(); });
    });
    m_Extensions.push_back(std::move(extension));
}

// The pointer is borrowed from m_Extensions and is valid only while the extension stays
// registered.
IFormatterExtension* SmartFormatter::FindExtension(std::string_view name) const {
    for (const auto& e : m_Extensions) {
        auto names = e->Names();
        if (std::find(names.begin(), names.end(), name) != names.end()) return e.get();
    }
    return nullptr;
}

void SmartFormatter::AddGroup(std::string name, std::shared_ptr<VariablesGroup> group) {
    // A null group is ignored, and a name already in use gets the new group.
    if (group) m_Groups[std::move(name)] = std::move(group);
}

std::shared_ptr<VariablesGroup> SmartFormatter::GetGroup(std::string_view name) const {
    auto it = m_Groups.find(name);
    return it == m_Groups.end() ? nullptr : it->second;
}

std::string SmartFormatter::Format(std::string_view format, const std::vector<FormatValue>& args, const VariablesGroup* locals,
                                   int depth) const {
    // Depths 0 to 10 are formatted; at 11 the text is returned unparsed, which ends the recursion.
    if (depth > kMaxDepth) {
        Debug::LogFormat(LogType::Warning, "Smart format: \"{0}\" is nested more than {1} deep; written as it stands.", format, kMaxDepth);
        return std::string(format);
    }
    // Without an opening brace or a backslash there is nothing to replace or unescape, so parsing
    // is skipped.
    if (format.find('{') == std::string_view::npos && format.find('\\') == std::string_view::npos) return std::string(format);
    Parser parser{format, *this, 0, {}, 0};
    Nodes nodes;
    if (!parser.ParseNodes(nodes, false)) {
        Debug::LogFormat(LogType::Error, "Smart format: \"{0}\" does not parse ({1}); written as it stands.", format, parser.error);
        return std::string(format);
    }
    Evaluator evaluator{*this, args, locals, depth, format};
    std::string out;
    // The first argument starts as the current value, so "{}" writes it and, when it is a
    // dictionary, "{name}" reads from it.
    evaluator.Write(nodes, args.empty() ? FormatValue() : args[0], out);
    return out;
}

}  // namespace engine::localization
