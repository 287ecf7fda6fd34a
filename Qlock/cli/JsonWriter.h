#pragma once
// A small streaming JSON writer over CSecureOutput: values are escaped as
// they are written, so a password goes from its wiping buffer straight into
// the wiping output buffer without any intermediate copy.
//
// Stored texts are byte strings; a byte that is not part of valid UTF-8 is
// written as \u00XX (its Latin-1 reading), so the output is always valid JSON.

#include <cstdint>
#include <string_view>
#include <vector>

#include "cli/SecureOutput.h"

namespace qk::cli {

class CJsonWriter {
public:
    explicit CJsonWriter(CSecureOutput& out) : m_out(out) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The name of the next member inside an object.
    void Key(std::string_view name);
    void String(std::string_view value);
    void Number(int64_t value);
    void Bool(bool value);
    void Null();

    void Member(std::string_view name, std::string_view value) { Key(name), String(value); }
    void Member(std::string_view name, int64_t value) { Key(name), Number(value); }
    void MemberBool(std::string_view name, bool value) { Key(name), Bool(value); }

    // Ends the document with a line end.
    void Finish() { m_out.Put('\n'); }

private:
    void BeforeValue();
    void End(char closer);
    void Indent();
    void Quoted(std::string_view text);

    CSecureOutput& m_out;
    // One entry per open container: whether it already holds an element.
    std::vector<bool> m_hasElement;
    bool m_afterKey = false;
};

}  // namespace qk::cli
