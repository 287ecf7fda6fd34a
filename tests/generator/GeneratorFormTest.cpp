// The generator dialog's rules, without a window: enabling rules and what
// they remember, the checks of the confirmation and the strength figure.

#include <gtest/gtest.h>

#include <cmath>

#include "generator/GeneratorForm.h"
#include "generator/PasswordClasses.h"
#include "generator/PasswordGenerator.h"

namespace qk {

namespace {

using qk::CGeneratorForm;

// Drives the generator form as a user would, but without a window: a test sets the fields, runs
// ApplyRules where the dialog's rules matter, and then looks at the fields, at Check or at the
// stored parameters. ApplyRules carries memory from one call to the next, so the order of changes
// and calls is part of what is tested. Check stands on its own and returns a message id, with 0
// for acceptance, together with the request that GeneratePassword and StrengthBits work from.
TEST(GeneratorForm, OpensOnTheSimpleMethodWithTheStoredChoices) {
    PwgPars stored;
    stored.methodIndex = 0;  // the CAST row was chosen last time: the list still opens on the simple one
    stored.pwLength = 17;
    stored.letterCase = PwgPars::kLowerOnly;
    CGeneratorForm form(stored);
    EXPECT_EQ(qk::MethodOfRow(form.methodRow), qk::kMethodSimple);
    EXPECT_EQ(form.methodRow, 2);
    EXPECT_EQ(form.lengthText, "17");
    EXPECT_EQ(form.letterCase, PwgPars::kLowerOnly);
    EXPECT_TRUE(form.CaseEnabled());
    EXPECT_FALSE(form.SymbolTextEnabled());
    // Rows in the order of texts 3431, 3432, 3430.
    EXPECT_EQ(qk::MethodOfRow(0), qk::kMethodCast);
    EXPECT_EQ(qk::MethodOfRow(1), qk::kMethodAes);
    // A list with no row selected reports -1, which maps to 0, no method.
    EXPECT_EQ(qk::MethodOfRow(-1), 0);
}

TEST(GeneratorForm, AtLeastOneClassStaysChosen) {
    CGeneratorForm form{PwgPars{}};
    form.digits = false;
    form.letters = false;
    form.ApplyRules();
    // Digits and letters were the only classes on, so the rules bring digits back. Letters stay
    // off, and the case goes to kNoCase with them.
    EXPECT_TRUE(form.digits);
    EXPECT_EQ(form.letterCase, qk::kNoCase);
    EXPECT_FALSE(form.CaseEnabled());
}

TEST(GeneratorForm, LettersOffAndOnAgainRestoresTheCase) {
    CGeneratorForm form{PwgPars{}};
    form.letterCase = PwgPars::kUpperOnly;
    form.letters = false;
    // The rules must run while letters are off: this is the call that stores the upper-case choice
    // and clears it, so that the next one can bring it back.
    form.ApplyRules();
    EXPECT_EQ(form.letterCase, qk::kNoCase);
    form.letters = true;
    form.ApplyRules();
    EXPECT_EQ(form.letterCase, PwgPars::kUpperOnly);
}

TEST(GeneratorForm, SymbolsOffAndOnAgainRestoresTheText) {
    CGeneratorForm form{PwgPars{}};
    form.symbols = true;
    form.ApplyRules();
    EXPECT_TRUE(form.SymbolTextEnabled());
    form.symbolText = "#%";
    form.symbols = false;
    form.ApplyRules();
    // The text is cleared while symbols are off, and the form keeps "#%" aside for when they
    // return.
    EXPECT_EQ(form.symbolText, "");
    EXPECT_FALSE(form.SymbolTextEnabled());
    form.symbols = true;
    form.ApplyRules();
    EXPECT_EQ(form.symbolText, "#%");
    // Another method disables the field but leaves its text where it is.
    form.methodRow = 0;
    form.ApplyRules();
    EXPECT_FALSE(form.SymbolTextEnabled());
    EXPECT_EQ(form.symbolText, "#%");
}

TEST(GeneratorForm, ChecksOfTheConfirmation) {
    struct Case {
        const char* name;
        const char* length;
        int methodRow;
        bool digits, letters;
        uint32_t message;
    };
    // Lengths from 4 to 128 pass, with both ends and their outer neighbours tried. Spaces around
    // the number are accepted, but "12a" is refused as a whole and not read as 12.
    const Case cases[] = {
        {"length 3", "3", 2, true, true, 1200},      {"length 129", "129", 2, true, true, 1200},
        {"length 12a", "12a", 2, true, true, 1200},  {"empty length", "", 2, true, true, 1200},
        {"length 4", "4", 2, true, true, 0},         {"length 128", "128", 2, true, true, 0},
        {"spaces around", " 12 ", 2, true, true, 0}, {"no method", "8", -1, true, true, 3429},
        {"no class", "8", 2, false, false, 3429},
    };
    for (const Case& c : cases) {
        CGeneratorForm form{PwgPars{}};
        form.lengthText = c.length;
        form.methodRow = c.methodRow;
        form.digits = c.digits;
        form.letters = c.letters;  // the rules are not run: the check alone decides
        // Set by hand to what ApplyRules would leave, because letters off with a case still chosen
        // is no state the rules produce.
        if (!c.letters) form.letterCase = qk::kNoCase;
        EXPECT_EQ(form.Check().message, c.message) << c.name;
    }
}

// Symbols alone draw from the symbol text under the simple method: with none
// typed there is nothing to draw from (the dialog once closed with an empty
// password); the table methods draw from their own punctuation.
TEST(GeneratorForm, SymbolsAloneNeedSymbolTextUnderTheSimpleMethod) {
    struct Case {
        const char* name;
        int methodRow;
        const char* symbolText;
        uint32_t message;
    };
    const Case cases[] = {
        {"simple, no text", 2, "", 3429},
        {"simple, one symbol", 2, "#", 0},
        {"table method, no text", 0, "", 0},
    };
    // Every field that Check looks at is set directly and ApplyRules is not called, so it cannot
    // switch digits back on and hide the missing alphabet.
    for (const Case& c : cases) {
        CGeneratorForm form{PwgPars{}};
        form.lengthText = "8";
        form.methodRow = c.methodRow;
        form.digits = false;
        form.letters = false;
        form.letterCase = qk::kNoCase;
        form.symbols = true;
        form.symbolText = c.symbolText;
        EXPECT_EQ(form.Check().message, c.message) << c.name;
    }
}

TEST(GeneratorForm, RequestAndStoredParameters) {
    CGeneratorForm form{PwgPars{}};
    form.lengthText = "12";
    form.letterCase = PwgPars::kLowerOnly;
    form.digits = false;
    form.symbols = true;
    form.ApplyRules();
    // Longer than the stored form can hold: the parameters below keep 64 of the 70 characters. It
    // is typed after ApplyRules, when the symbol field is enabled.
    form.symbolText = std::string(70, '*');
    const qk::GeneratorCheck check = form.Check();
    ASSERT_EQ(check.message, 0u);
    EXPECT_EQ(check.request.length, 12);
    // Digits were switched off, so only these two bits may be set; an extra class would fail the
    // comparison.
    EXPECT_EQ(check.request.classes, qk::kClassLower | qk::kClassSymbols);
    EXPECT_EQ(check.request.method, qk::kMethodSimple);
    const PwgPars p = form.Parameters();
    EXPECT_EQ(p.useDigits, 0u);
    EXPECT_EQ(p.useSymbols, 1u);
    EXPECT_EQ(p.letterCase, PwgPars::kLowerOnly);
    EXPECT_EQ(p.pwLength, 12);
    // The stored index is the row in the list, not the method's own number.
    EXPECT_EQ(p.methodIndex, 2);
    EXPECT_EQ(p.SymbolText(), std::string(64, '*'));
    // A password made from the request has the length and only the classes asked for.
    const qk::SecureBuffer password =
        qk::GeneratePassword(check.request.length, check.request.classes, check.request.method, check.request.symbols);
    // Has to hold before the loop, which would pass without checking anything on an empty
    // password.
    ASSERT_EQ(password.size(), 12u);
    for (size_t i = 0; i < password.size(); ++i) {
        const char ch = static_cast<char>(password.data()[i]);
        EXPECT_TRUE((ch >= 'a' && ch <= 'z') || ch == '*') << ch;
    }
}

TEST(GeneratorForm, StrengthIsLengthTimesLog2OfTheAlphabet) {
    struct Case {
        const char* name;
        int length;
        uint32_t classes;
        int32_t method;
        const char* symbols;
        double alphabet;
    };
    const Case cases[] = {
        {"digits", 4, qk::kClassDigits, qk::kMethodSimple, "", 10},
        {"letters and digits", 8, qk::kClassDigits | qk::kClassUpper | qk::kClassLower, qk::kMethodSimple, "", 62},
        {"own symbols as typed", 10, qk::kClassLower | qk::kClassSymbols, qk::kMethodSimple, "#%&", 29},
        {"table punctuation", 16, qk::kClassSymbols, qk::kMethodAes, "ignored", 32},
        {"table, everything", 20, 0xF, qk::kMethodCast, "", 94},
    };
    // Lower case and three typed symbols make 26 + 3 = 29 characters, so length 10 gives about
    // 48.6 bits. The table methods ignore the typed text and count 32 punctuation characters: 16 *
    // log2(32) = 80 bits, and with all classes 10 + 26 + 26 + 32 = 94.
    for (const Case& c : cases)
        EXPECT_NEAR(CGeneratorForm::StrengthBits({c.length, c.classes, c.method, c.symbols}),
                    c.length * std::log2(c.alphabet), 1e-9)
            << c.name;
    // An empty alphabet must give exactly zero; taking the logarithm of 0 would give minus
    // infinity.
    EXPECT_EQ(CGeneratorForm::StrengthBits({8, qk::kClassSymbols, qk::kMethodSimple, ""}), 0.0);
}

}  // namespace

}  // namespace qk
