/*
 * Writes the five optional tokens in a fixed order and parses them back by taking each from the
 * front in that same order.
 */
#include "keyseq/StandardSequence.h"

#include "keyseq/KeyTable.h"

namespace qk::keyseq {

std::string WriteStandardSequence(const StandardSequenceOptions& o) {
    std::string s;
    if (o.hasUserName) s += kTokUserName;
    if (o.tabAfterUser) s += kTokTab;
    if (o.hasPassword) s += kTokPassword;
    if (o.tabAfterPassword) s += kTokTab;
    if (o.enterAtEnd) s += kTokEnter;
    return s;
}

ParsedStandardSequence ParseStandardSequence(std::string_view sequence) {
    ParsedStandardSequence parsed;
    auto take = [&sequence](std::string_view token) {
        if (!sequence.starts_with(token)) return false;
        sequence.remove_prefix(token.size());
        return true;
    };
    // The order of these calls must match the writer. A tab with no password before it counts as
    // tabAfterUser.
    parsed.options.hasUserName = take(kTokUserName);
    parsed.options.tabAfterUser = take(kTokTab);
    parsed.options.hasPassword = take(kTokPassword);
    parsed.options.tabAfterPassword = take(kTokTab);
    parsed.options.enterAtEnd = take(kTokEnter);
    // Leftover text means something else was present; an empty sequence counts as standard.
    parsed.isStandard = sequence.empty();
    return parsed;
}

}  // namespace qk::keyseq
