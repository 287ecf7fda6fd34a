/*
 * Turns a sequence of calls into indented JSON, placing the commas and line breaks itself. Keys
 * and values alike go through BeforeValue, which looks at the innermost entry of m_hasElement to
 * decide on a comma, and at m_afterKey to keep a value on the line of its key. Callers must pair
 * each Begin with its End and, inside an object, call Key before each value.
 */
#include "cli/JsonWriter.h"

#include <array>
#include <string>

namespace qk::cli {

namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0.
size_t Utf8SequenceLength(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    size_t length = 0;
    uint32_t min = 0;
    // C0 and C1 could only start overlong forms, and leads above F4 only codes beyond U+10FFFF, so
    // none of them is accepted.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, min = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, min = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, min = 0x10000;
    else
        return 0;
    if (i + length > text.size()) return 0;
    // The shift leaves the payload bits of the lead: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    uint32_t code = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(i + k) & 0x3F);
    }
    // Refuses overlong forms (E0 80 80 decodes to 0, below 0x800) and surrogates (ED A0 80 decodes
    // to 0xD800).
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

void WriteUnicodeEscape(CSecureOutput& out, uint8_t byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    const std::array<char, 6> escape = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xF]};
    out.Write(std::string_view(escape.data(), escape.size()));
}

}  // namespace

void CJsonWriter::Indent() {
    m_out.Put('\n');
    for (size_t i = 0; i < m_hasElement.size(); ++i) m_out.Write("  ");
}

void CJsonWriter::BeforeValue() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_hasElement.empty()) return;
    if (m_hasElement.back()) m_out.Put(',');
    m_hasElement.back() = true;
    Indent();
}

void CJsonWriter::BeginObject() {
    BeforeValue();
    m_out.Put('{');
    m_hasElement.push_back(false);
}

void CJsonWriter::End(char closer) {
    const bool any = m_hasElement.back();
    // Popped before Indent, so the closer lines up with the line that opened the container; an
    // empty container closes at once, as {} or [].
    m_hasElement.pop_back();
    if (any) Indent();
    m_out.Put(closer);
}

void CJsonWriter::EndObject() { End('}'); }

void CJsonWriter::BeginArray() {
    BeforeValue();
    m_out.Put('[');
    m_hasElement.push_back(false);
}

void CJsonWriter::EndArray() { End(']'); }

void CJsonWriter::Key(std::string_view name) {
    BeforeValue();
    Quoted(name);
    m_out.Write(": ");
    m_afterKey = true;
}

void CJsonWriter::String(std::string_view value) {
    BeforeValue();
    Quoted(value);
}

void CJsonWriter::Number(int64_t value) {
    BeforeValue();
    m_out.Write(std::to_string(value));
}

void CJsonWriter::Bool(bool value) {
    BeforeValue();
    m_out.Write(value ? "true" : "false");
}

void CJsonWriter::Null() {
    BeforeValue();
    m_out.Write("null");
}

void CJsonWriter::Quoted(std::string_view text) {
    m_out.Put('"');
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<uint8_t>(text[i]);
        if (c == '"' || c == '\\') {
            m_out.Put('\\');
            m_out.Put(char(c));
        } else if (c == '\n') {
            m_out.Write("\\n");
        } else if (c == '\t') {
            m_out.Write("\\t");
        } else if (c < 0x20 || c == 0x7F) {
            WriteUnicodeEscape(m_out, c);
        } else if (c >= 0x80) {
            if (const size_t n = Utf8SequenceLength(text, i)) {
                m_out.Write(text.substr(i, n));
                i += n;
                continue;
            }
            // Just this one byte is consumed, so a valid sequence starting right after it is still
            // recognised.
            WriteUnicodeEscape(m_out, c);
        } else {
            m_out.Put(char(c));
        }
        ++i;
    }
    m_out.Put('"');
}

}  // namespace qk::cli
