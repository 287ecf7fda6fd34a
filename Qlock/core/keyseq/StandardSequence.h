#pragma once
// The standard sequence the record wizard writes, and its recognition: the
// tokens "<USERNAME>", "<_TAB>", "<PASSWORD>", "<_TAB>", "<_ENTER>", each
// present or absent, in this order and nothing else.

#include <string>
#include <string_view>

namespace qk::keyseq {

struct StandardSequenceOptions {
    bool hasUserName = false;
    bool tabAfterUser = false;
    bool hasPassword = false;
    bool tabAfterPassword = false;
    bool enterAtEnd = false;
    bool operator==(const StandardSequenceOptions&) const = default;
};

struct ParsedStandardSequence {
    StandardSequenceOptions options;  // what was found before anything else
    bool isStandard = false;
};

std::string WriteStandardSequence(const StandardSequenceOptions& options);
ParsedStandardSequence ParseStandardSequence(std::string_view sequence);

}  // namespace qk::keyseq
