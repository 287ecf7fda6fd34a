#include "pagedesc/PageLimits.h"

#include "pagedesc/IePageInfo.h"

namespace qk {

size_t FittingLength(std::string_view text, size_t limit) {
    if (text.size() <= limit) return text.size();
    size_t n = limit;
    // text[n] is the first byte left out: while it continues a character,
    // that character would be split.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return n;
}

std::string FitText(std::string text, bool& cut) {
    const size_t keep = FittingLength(text);
    if (keep < text.size()) {
        text.resize(keep);
        cut = true;
    }
    return text;
}

void FitElementCount(CIePageInfo& page, bool& cut) {
    if (size_t(page.ElementCount()) <= kMaxPageItems) return;
    page.KeepFirstElements(kMaxPageItems);
    cut = true;
}

}  // namespace qk
