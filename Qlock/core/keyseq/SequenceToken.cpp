/*
 * Classifies the start of a sequence by its leading token and gives the length to skip. For a key
 * that length is 0, so the caller must go on to ReadSequenceKey or it would not advance.
 */
#include "keyseq/SequenceToken.h"

#include "keyseq/KeyTable.h"

namespace qk::keyseq {

SequenceToken MatchSequenceToken(std::string_view text) {
    using K = SequenceTokenKind;
    if (text.starts_with(kTokUserName)) return {K::kUserName, kTokUserName.size(), {}};
    if (text.starts_with(kTokPause)) {
        const PauseRead pause = ReadPause(text);
        return {K::kPause, pause.consumed, pause};
    }
    if (text.starts_with(kTokTab)) return {K::kTab, kTokTab.size(), {}};
    if (text.starts_with(kTokEnter)) return {K::kEnter, kTokEnter.size(), {}};
    if (text.starts_with(kTokPassword)) return {K::kPassword, kTokPassword.size(), {}};
    return {K::kKey, 0, {}};
}

}  // namespace qk::keyseq
