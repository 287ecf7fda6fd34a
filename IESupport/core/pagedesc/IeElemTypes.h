#pragma once
// Element type codes of a page description, and the bits of the format
// version passed to every store and load of a page.

namespace qk::ie {

enum ElemType : int {
    kElText = 1,
    kElPassword = 2,
    kElCheckBox = 3,
    kElRadio = 4,          // a radio button, or after packing a whole group
    kElRadioAbsorbed = 5,  // a button merged into a group; lives only while a page is read
    kElButton = 6,
    kElSubmit = 7,
    kElReset = 8,
    kElSelect = 9,
    kElImage = 10,
};

// Version bit: option lists of selections and value lists of radio groups are written.
constexpr int kVerLists = 2;
// The format version the database always passes.
constexpr int kVerDatabase = 2;

// Submit choice meaning "press Enter after filling"; empty means "do not submit".
constexpr const char* kSubmitEnter = "\r\n";

// Tag of a type for the element identifier; "Unknown" for 5 and any other code.
const char* ElemTypeTag(int type);

}  // namespace qk::ie
