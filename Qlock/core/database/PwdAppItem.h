#pragma once
// CPwdAppItem (kind 256): an application login, typed into a program window
// as keystrokes. Besides user name, key sequence and password it stores the
// target that identifies the window: either three texts or, with match flag
// 0x1000, an opaque pair of numbers. The matching itself lives elsewhere.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "database/PasswordHolder.h"
#include "database/PwdItem.h"

namespace qk {

class CPwdAppItem : public CPwdItem {
public:
    // Match flag bits: which window properties identify the target.
    static constexpr uint16_t kMatchProgramPath = 0x0001;
    static constexpr uint16_t kMatchWindowTitle = 0x0002;
    static constexpr uint16_t kMatchInputPath = 0x0004;
    static constexpr uint16_t kMatchPairForm = 0x1000;  // target given as a number pair

    struct TargetPair {
        uint32_t first = 0;
        uint32_t second = 0;
        friend bool operator==(const TargetPair&, const TargetPair&) = default;
    };

    CPwdAppItem();
    ~CPwdAppItem() override;

    void CopyFrom(const CPwdItem& source) override;
    void Save(CPwdStream& s, int version) const override;
    void Load(CPwdStream& s, int version) override;

    const qk::EntryText& UserName() const { return m_userName; }
    void SetUserName(std::string_view name) { m_userName = name; }
    // Key sequence text, for example "<USERNAME><_TAB><PASSWORD><_ENTER>".
    const qk::EntryText& KeySequence() const { return m_keySequence; }
    void SetKeySequence(std::string_view seq) { m_keySequence = seq; }

    // Refused (false, nothing changes) for a protected entry unless forced.
    bool SetPassword(const char* text, bool force);
    bool SetPassword(const qk::SecureBuffer& text, bool force) { return SetPassword(text.c_str(), force); }
    // A copy the entry keeps and wipes on the next read or its destruction.
    const char* ReadPassword() const { return m_password.Read(); }
    // The stored bytes without a copy (saving, searching).
    const qk::SecureBuffer& PasswordValue() const { return m_password.Value(); }
    size_t PasswordLength() const { return m_password.Length(); }

    uint16_t MatchFlags() const { return m_matchFlags; }
    void SetMatchFlags(uint16_t flags) { m_matchFlags = flags; }
    bool IsPairForm() const { return (m_matchFlags & kMatchPairForm) != 0; }
    const TargetPair& Pair() const { return m_pair; }
    void SetPair(TargetPair pair) { m_pair = pair; }
    const qk::EntryText& ProgramPath() const { return m_programPath; }
    void SetProgramPath(std::string_view path) { m_programPath = path; }
    const qk::EntryText& WindowTitle() const { return m_windowTitle; }
    void SetWindowTitle(std::string_view title) { m_windowTitle = title; }
    const qk::EntryText& InputPath() const { return m_inputPath; }
    void SetInputPath(std::string_view path) { m_inputPath = path; }

    // The target description block: 0 + two u32 (pair form), or 1 + program
    // path, window title, input path, each zero-terminated, + one more zero.
    std::vector<uint8_t> TargetBlock() const;
    // Reading the pair form sets match flag 0x1000, the text form clears it.
    // A cut block reads its missing parts as empty or zero; an empty block
    // changes nothing.
    void SetTargetBlock(std::span<const uint8_t> block);

private:
    uint16_t m_matchFlags = 0;
    TargetPair m_pair;
    qk::EntryText m_programPath;
    qk::EntryText m_windowTitle;
    qk::EntryText m_inputPath;
    qk::EntryText m_userName;
    qk::EntryText m_keySequence;
    CPasswordHolder m_password;
};

}  // namespace qk
