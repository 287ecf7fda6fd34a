/*
 * Parses the start of a key sequence into modifiers, a key or a pause, reporting the bytes used so
 * that a caller can step through the text. ReadSequenceKey combines the other readers:
 * ReadModifiers takes the prefixes, then ReadKey reads what follows in raw mode. A consumed count
 * of 0 from ReadKey means that nothing could be read, and ReadSequenceKey turns that into a
 * literal "<" to keep the walk moving.
 */
#include "keyseq/KeyReader.h"

#include "keyseq/KeyTable.h"
#include "keyseq/Utf8.h"

namespace qk::keyseq {

namespace {

// Rule 5: a single character.
KeyRead ReadCharacter(std::string_view text, bool raw, const IKeyboardLayout& layout) {
    const Utf8Char c = DecodeUtf8Char(text);
    if (raw) return {c.code, c.length};
    const auto key = layout.CharToKey(c.code);
    // The length is reported even when the layout has no key for the character, so code 0 with a
    // nonzero length differs from a failed read.
    return {key ? key->virtualKey : 0, c.length};
}

// A malformed UTF-8 byte also counts as one character, since the decoder gives it length 1.
bool IsSingleCharacter(std::string_view text) { return !text.empty() && DecodeUtf8Char(text).length == text.size(); }

}  // namespace

// Prefixes may come in any order and may repeat; a repeat sets the same flag again but still
// counts as consumed. "<CTRL><ALT>x" gives both flags and 11 bytes.
ModifiersRead ReadModifiers(std::string_view text) {
    ModifiersRead r;
    for (;;) {
        const std::string_view rest = text.substr(r.consumed);
        if (rest.starts_with(kTokAlt)) {
            r.modifiers.alt = true;
            r.consumed += kTokAlt.size();
        } else if (rest.starts_with(kTokCtrl)) {
            r.modifiers.ctrl = true;
            r.consumed += kTokCtrl.size();
        } else if (rest.starts_with(kTokShift)) {
            r.modifiers.shift = true;
            r.consumed += kTokShift.size();
        } else if (rest.starts_with(kTokForceKey)) {
            r.modifiers.forceKey = true;
            r.consumed += kTokForceKey.size();
        } else
            return r;
    }
}

KeyRead ReadKey(std::string_view text, bool whole, bool raw, const IKeyboardLayout& layout) {
    if (text.empty()) return {};           // rule 1
    // Tested before rule 3, which would otherwise take this token for a bracketed name.
    if (text.starts_with(kTokLessThan)) {  // rule 2
        if (whole && text.size() != kTokLessThan.size()) return {};
        return {'<', kTokLessThan.size()};
    }
    if (text[0] == '<') {  // rule 3
        const size_t close = text.find('>');
        if (close == std::string_view::npos) return {};
        if (whole && close + 1 != text.size()) return {};
        const std::string_view name = text.substr(1, close - 1);
        if (name.empty()) return {};
        // Key names come before single characters. "<F5>" has its ">" at index 3, so it gives 0x74
        // and consumes 4 bytes.
        if (auto code = FindKeyCode(name)) return {*code, close + 1};
        if (IsSingleCharacter(name)) {
            return {ReadCharacter(name, raw, layout).code, close + 1};
        }
        return {};
    }
    // Names without brackets count only here; otherwise "F5" reads as the character "F" and leaves
    // "5" for the next read.
    if (whole) {  // rule 4
        if (auto code = FindKeyCode(text)) return {*code, text.size()};
        if (!IsSingleCharacter(text)) return {};
    }
    return ReadCharacter(text, raw, layout);  // rule 5
}

PauseRead ReadPause(std::string_view text) {
    if (!text.starts_with(kTokPause)) return {};
    PauseRead r{std::nullopt, kTokPause.size()};
    const std::string_view rest = text.substr(kTokPause.size());
    if (!rest.starts_with('<')) return r;
    const size_t close = rest.find('>');
    if (close == std::string_view::npos) return r;
    // From here on the bracket is consumed whatever it holds: "<PAUSE><1500>" uses 13 bytes, and
    // "<PAUSE><TAB>" uses up the "<TAB>" without giving a pause.
    r.consumed += close + 1;
    const std::string_view number = rest.substr(1, close - 1);
    if (number.empty()) return r;
    uint32_t ms = 0;
    for (char ch : number) {
        if (ch < '0' || ch > '9') return r;
        // Saturate: any number above the limit counts as the limit.
        ms = ms > kMaxPauseMs ? ms : ms * 10 + static_cast<uint32_t>(ch - '0');
    }
    r.ms = ms > kMaxPauseMs ? kMaxPauseMs : ms;
    return r;
}

SequenceKey ReadSequenceKey(std::string_view text) {
    const ModifiersRead m = ReadModifiers(text);
    SequenceKey k{m.modifiers, 0, m.consumed};
    const std::string_view rest = text.substr(m.consumed);
    if (rest.empty()) return k;  // a prefix that ends the text affects nothing
    const KeyRead key = ReadKey(rest, false, true);
    if (key.consumed == 0) {
        // Only a "<" can fail to read in raw mode; it is typed as itself.
        k.code = '<';
        // Only the "<" is used up. In "<a<TAB>" the bracketed name would be "a<TAB", which is no
        // key, so "<" is typed, then "a", and "<TAB>" is read as a key.
        k.consumed += 1;
        return k;
    }
    k.code = key.code;
    k.consumed += key.consumed;
    return k;
}

}  // namespace qk::keyseq
