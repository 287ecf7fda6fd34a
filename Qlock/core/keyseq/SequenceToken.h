#pragma once
// The tokens a sequence walk tests at each position, in the order it tests
// them: "<USERNAME>", "<PAUSE>", "<_TAB>", "<_ENTER>", "<PASSWORD>"; anything
// else is one key (modifier prefixes, then a key: ReadSequenceKey).

#include <cstddef>
#include <string_view>

#include "keyseq/KeyReader.h"

namespace qk::keyseq {

enum class SequenceTokenKind { kUserName, kPause, kTab, kEnter, kPassword, kKey };

struct SequenceToken {
    SequenceTokenKind kind = SequenceTokenKind::kKey;
    size_t consumed = 0;  // for kKey: 0, the key reader says how much
    PauseRead pause;      // for kPause
};

SequenceToken MatchSequenceToken(std::string_view text);

}  // namespace qk::keyseq
