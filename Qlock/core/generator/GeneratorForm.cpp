/*
 * Turns the values of a password form into a checked generator request and into the parameters to
 * store. The constructor loads stored parameters and runs ApplyRules, which compares the boxes
 * with their state at the previous run to decide what to remember, restore or empty. Check builds
 * the request in steps and stops at a bad length. StrengthBits rates what Check accepts, while
 * Parameters reads the controls without checking ranges.
 */
#include "generator/GeneratorForm.h"

#include <cmath>

#include "common/field_number.h"
#include "generator/PasswordClasses.h"
#include "generator/PasswordGenerator.h"

namespace qk {

namespace {
constexpr uint32_t kMsgLengthOutOfRange = 1200;
constexpr uint32_t kMsgNoMethodOrClass = 3429;
constexpr int kDigitCount = 10;
constexpr int kLetterCount = 26;
constexpr int kTablePunctuationCount = 32;
}  // namespace

// Any row outside the list, -1 included, gives 0, which Check answers with message 3429.
int32_t MethodOfRow(int row) {
    return row >= 0 && row < static_cast<int>(kGeneratorMethodRows.size()) ? kGeneratorMethodRows[row] : 0;
}

// The lookup goes by value because rows and method numbers differ: method 1 sits in row 2.
int RowOfMethod(int32_t method) {
    for (size_t i = 0; i < kGeneratorMethodRows.size(); ++i)
        if (kGeneratorMethodRows[i] == method) return static_cast<int>(i);
    return -1;
}

CGeneratorForm::CGeneratorForm(const PwgPars& stored)
    : digits(stored.useDigits != 0),
      symbols(stored.useSymbols != 0),
      letters(stored.useLetters != 0),
      letterCase(stored.letterCase),
      symbolText(stored.SymbolText()),
      lengthText(std::to_string(stored.pwLength)),
      methodRow(RowOfMethod(kMethodSimple)) {
    // A stored case outside 0..2 counts as none. Both cases are then remembered, so ApplyRules
    // with letters on picks 2 and not -1.
    if (letterCase < PwgPars::kUpperOnly || letterCase > PwgPars::kBothCases) letterCase = kNoCase;
    m_rememberedCase = letterCase == kNoCase ? PwgPars::kBothCases : letterCase;
    m_rememberedSymbols = symbolText;
    // The first run of the rules sees every box as freshly set, so a box that
    // opens off empties its field and remembers its value.
    m_lettersBefore = !letters;
    m_symbolsBefore = !symbols;
    ApplyRules();
}

void CGeneratorForm::ApplyRules() {
    // Clearing the last ticked box turns digits on, so the class set is not empty after the rules
    // have run.
    if (!letters && !digits && !symbols) digits = true;

    if (letters) {
        if (!m_lettersBefore) letterCase = m_rememberedCase;
        if (letterCase == kNoCase) letterCase = PwgPars::kBothCases;
    } else if (m_lettersBefore) {
        // The case is saved before it is overwritten. With kLowerOnly chosen, letters off shows
        // kNoCase and letters on again brings kLowerOnly back.
        if (letterCase != kNoCase) m_rememberedCase = letterCase;
        letterCase = kNoCase;
    }

    // Only a change of the symbols box moves the text; a change of method does not.
    if (symbols != m_symbolsBefore) {
        if (symbols && SymbolTextEnabled())
            symbolText = m_rememberedSymbols;
        else if (!symbols) {
            // The text must be saved before it is cleared, or ticking the box again would have
            // nothing to restore.
            m_rememberedSymbols = symbolText;
            symbolText.clear();
        }
    }
    m_lettersBefore = letters;
    m_symbolsBefore = symbols;
}

uint32_t CGeneratorForm::Classes() const {
    uint32_t classes = 0;
    if (digits) classes |= kClassDigits;
    if (symbols) classes |= kClassSymbols;
    if (letters) {
        if (letterCase == PwgPars::kUpperOnly || letterCase == PwgPars::kBothCases) classes |= kClassUpper;
        if (letterCase == PwgPars::kLowerOnly || letterCase == PwgPars::kBothCases) classes |= kClassLower;
    }
    return classes;
}

GeneratorCheck CGeneratorForm::Check() const {
    GeneratorCheck check;
    const auto length = FieldNumber(lengthText);
    // A field that gives no number and one outside 4..128 share a message, and the request goes
    // back with its default values.
    if (!length || *length < kGeneratorMinLength || *length > kGeneratorMaxLength) {
        check.message = kMsgLengthOutOfRange;
        return check;
    }
    check.request.length = static_cast<int>(*length);
    check.request.classes = Classes();
    check.request.method = MethodOfRow(methodRow);
    if (symbols) check.request.symbols = symbolText;
    // Symbols alone with no symbol text would give an empty password under the simple method.
    if (check.request.method == 0 || check.request.classes == 0 || AlphabetSize(check.request) == 0)
        check.message = kMsgNoMethodOrClass;
    return check;
}

PwgPars CGeneratorForm::Parameters() const {
    PwgPars p;
    p.useDigits = digits ? 1 : 0;
    p.useSymbols = symbols ? 1 : 0;
    p.useLetters = letters ? 1 : 0;
    // While letters are off the case shown is none; the one to come back to is kept.
    p.letterCase = letters ? letterCase : m_rememberedCase;
    const auto length = FieldNumber(lengthText);
    // Without a readable number the default length 8 is stored.
    p.pwLength = length ? static_cast<int32_t>(*length) : 8;
    p.methodIndex = methodRow;
    p.SetSymbolText(symbols ? symbolText : std::string());
    return p;
}

int CGeneratorForm::AlphabetSize(const GeneratorRequest& r) {
    int alphabet = 0;
    if (r.classes & kClassDigits) alphabet += kDigitCount;
    if (r.classes & kClassUpper) alphabet += kLetterCount;
    if (r.classes & kClassLower) alphabet += kLetterCount;
    // The simple method draws from the symbol text itself, so a character typed twice counts
    // twice. The table methods ignore that text and use all 32 punctuation characters.
    if (r.classes & kClassSymbols)
        alphabet += r.method == kMethodSimple ? static_cast<int>(r.symbols.size()) : kTablePunctuationCount;
    return alphabet;
}

double CGeneratorForm::StrengthBits(const GeneratorRequest& r) {
    const int alphabet = AlphabetSize(r);
    // Eight characters from digits and both letter cases give 8 × log2(62), about 47.6 bits. The
    // test keeps log2 away from 0.
    return alphabet > 0 ? r.length * std::log2(static_cast<double>(alphabet)) : 0.0;
}

double CGeneratorForm::StrengthBits() const {
    const GeneratorCheck check = Check();
    return check.message ? 0.0 : StrengthBits(check.request);
}

}  // namespace qk
