/*
 * Translates typing sequences between two notations, each direction in one pass from left to
 * right. Going to key sequences, single characters stand for modifiers and braces hold names,
 * looked up in a table; what has no counterpart is collected in a list and the pass goes on. The
 * way back recognises tokens in angle brackets and escapes the characters that are special in the
 * target notation. The two are not exact inverses: {BS} comes back as {BACKSPACE}, and ~ as
 * {ENTER}.
 */
#include "interchange/AutoType.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace qk::interchange {

namespace {

// KeePass placeholder (upper case) -> our token.
const std::map<std::string, std::string, std::less<>>& Placeholders() {
    // The keys must be upper case, because the text looked up has been through Upper. Several
    // names may share a token, as BS, BKSP and BACKSPACE do.
    static const std::map<std::string, std::string, std::less<>> table = {
        {"USERNAME", "<USERNAME>"},
        {"PASSWORD", "<PASSWORD>"},
        {"TAB", "<_TAB>"},
        {"ENTER", "<_ENTER>"},
        {"BACKSPACE", "<BACK>"},
        {"BS", "<BACK>"},
        {"BKSP", "<BACK>"},
        {"ESC", "<ESC>"},
        {"SPACE", "<SPACE>"},
        {"HOME", "<HOME>"},
        {"END", "<END>"},
        {"DEL", "<DEL>"},
        {"DELETE", "<DEL>"},
        {"PGUP", "<PGUP>"},
        {"PGDN", "<PGDOWN>"},
        {"UP", "<UP>"},
        {"DOWN", "<DOWN>"},
        {"LEFT", "<LEFT>"},
        {"RIGHT", "<RIGHT>"},
        {"F1", "<F1>"},
        {"F2", "<F2>"},
        {"F3", "<F3>"},
        {"F4", "<F4>"},
        {"F5", "<F5>"},
        {"F6", "<F6>"},
        {"F7", "<F7>"},
        {"F8", "<F8>"},
        {"F9", "<F9>"},
        {"F10", "<F10>"},
        {"F11", "<F11>"},
        {"F12", "<F12>"},
    };
    return table;
}

std::string Upper(std::string_view text) {
    std::string out(text);
    // The parameter is unsigned char because toupper is undefined for negative values other than
    // EOF, which a plain char above 127 could give.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return out;
}

void AppendLiteral(std::string& out, char c) {
    // A bare '<' would open a token, so it is written as "<<>", which KeySequenceToAutoType reads
    // back as one character.
    if (c == '<')
        out += "<<>";
    else
        out += c;
}

}  // namespace

std::string AutoTypeToKeySequence(std::string_view autoType, std::vector<std::string>& unknown) {
    std::string out;
    for (size_t i = 0; i < autoType.size(); ++i) {
        const char c = autoType[i];
        if (c == '^')
            out += "<CTRL>";
        else if (c == '%')
            out += "<ALT>";
        else if (c == '+')
            out += "<SHIFT>";
        else if (c == '~')
            out += "<_ENTER>";
        else if (c != '{')
            AppendLiteral(out, c);
        else {
            // "{{}" and "{}}" are the braces themselves.
            if (autoType.substr(i, 3) == "{{}" || autoType.substr(i, 3) == "{}}") {
                // These forms are tested before the search for '}', which would end "{}}" one
                // character early with an empty name. The step of 2 and the loop's own increment
                // pass all three characters.
                out += autoType[i + 1];
                i += 2;
                continue;
            }
            const size_t end = autoType.find('}', i);
            if (end == std::string_view::npos) {
                // With no closing brace the rest of the text is reported as it stands and
                // translation ends; what was written so far is kept.
                unknown.emplace_back(autoType.substr(i));
                break;
            }
            const std::string inner = Upper(autoType.substr(i + 1, end - i - 1));
            // Moving to the closing brace here lets all the branches below continue behind the
            // placeholder.
            i = end;
            if (const auto it = Placeholders().find(inner); it != Placeholders().end()) {
                out += it->second;
            } else if (inner.rfind("DELAY ", 0) == 0 && inner.size() > 6 &&
                       std::all_of(inner.begin() + 6, inner.end(), [](unsigned char d) { return std::isdigit(d); })) {
                // "{DELAY 500}" becomes "<PAUSE><500>". The size test above is needed because
                // all_of accepts an empty range, so "{DELAY }" would pass without a number.
                out += "<PAUSE><" + inner.substr(6) + ">";
            } else if (inner.size() == 1 && std::string_view("+^%~()[]").find(inner[0]) != std::string_view::npos) {
                // A special character in braces means the character itself: "{+}" types a plus and
                // does not press Shift.
                AppendLiteral(out, inner[0]);
            } else {
                unknown.push_back("{" + inner + "}");
            }
        }
    }
    return out;
}

std::string KeySequenceToAutoType(std::string_view sequence) {
    std::string out;
    for (size_t i = 0; i < sequence.size(); ++i) {
        const char c = sequence[i];
        if (c == '<') {
            // This test must precede the search for '>', which would take "<<>" as a token named
            // "<" and write "{<}".
            if (sequence.substr(i, 3) == "<<>") {
                out += '<';
                i += 2;
                continue;
            }
            const size_t end = sequence.find('>', i);
            if (end != std::string_view::npos) {
                const std::string_view token = sequence.substr(i + 1, end - i - 1);
                std::string text;
                if (token == "USERNAME" || token == "PASSWORD")
                    text = "{" + std::string(token) + "}";
                else if (token == "_TAB")
                    text = "{TAB}";
                else if (token == "_ENTER")
                    text = "{ENTER}";
                else if (token == "CTRL")
                    text = "^";
                else if (token == "ALT")
                    text = "%";
                else if (token == "SHIFT")
                    text = "+";
                else if (token == "BACK")
                    text = "{BACKSPACE}";
                else if (token == "PGDOWN")
                    text = "{PGDN}";
                else if (token == "PAUSE") {
                    const size_t close = sequence.find('>', end + 1);
                    // The number must follow at once in its own brackets: "<PAUSE><500>" gives
                    // "{DELAY 500}". A PAUSE without it is dropped.
                    if (end + 1 < sequence.size() && sequence[end + 1] == '<' && close != std::string_view::npos) {
                        out += "{DELAY " + std::string(sequence.substr(end + 2, close - end - 2)) + "}";
                        i = close;
                        continue;
                    }
                    i = end;
                    continue;
                } else if (token == "KST") {
                    i = end;
                    continue;
                } else if (!token.empty()) {
                    // Tokens not named above keep their name, so "<F5>" becomes "{F5}".
                    text = "{" + std::string(token) + "}";
                }
                // An empty token "<>" leaves text empty, and its '<' is then copied as an ordinary
                // character, as is a '<' with no '>' after it.
                if (!text.empty()) {
                    out += text;
                    i = end;
                    continue;
                }
            }
        }
        // Characters with a meaning in the target notation go in braces: '+' becomes "{+}" and '{'
        // becomes "{{}".
        if (std::string_view("{}+^%~()[]").find(c) != std::string_view::npos)
            out += std::string("{") + c + "}";
        else
            out += c;
    }
    return out;
}

}  // namespace qk::interchange
