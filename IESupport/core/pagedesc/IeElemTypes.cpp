/*
 * Maps element type codes to the short tags that begin element identifiers.
 */
#include "pagedesc/IeElemTypes.h"

namespace qk::ie {

// A page's stored submit choice can hold an identifier, while identifiers are rebuilt from these
// tags on load, so a changed tag would no longer match.
const char* ElemTypeTag(int type) {
    switch (type) {
    case kElText:
        return "Itxt";
    case kElPassword:
        return "Ipwd";
    case kElCheckBox:
        return "Ichk";
    case kElRadio:
        return "Irad";
    case kElButton:
        return "Ibut";
    case kElSubmit:
        return "Isub";
    case kElReset:
        return "Ires";
    case kElSelect:
        return "Ise";  // three characters, as stored identifiers expect
    case kElImage:
        return "Iimg";
    default:
        return "Unknown";
    }
}

}  // namespace qk::ie
