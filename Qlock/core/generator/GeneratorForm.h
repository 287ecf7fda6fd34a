#pragma once
// The generator dialog's rules without its widgets: the controls' values, the
// enabling rules with what they remember (the letter case while letters are
// off, the symbol text while symbols are off), the checks of the confirmation
// and the request they give. The dialog and the record wizard's generator page
// show a form; a test drives it directly.

#include <array>
#include <cstdint>
#include <string>

#include "generator/PwgPars.h"

namespace qk {

// The method list's rows, in the order they are listed (texts 3431, 3432, 3430).
inline constexpr std::array<int32_t, 3> kGeneratorMethodRows = {2 /*CAST*/, 3 /*AES*/, 1 /*simple*/};
inline constexpr int32_t kNoCase = -1;
inline constexpr int kGeneratorMinLength = 4;
inline constexpr int kGeneratorMaxLength = 128;

// The method number of a list row; 0 for no row.
int32_t MethodOfRow(int row);
int RowOfMethod(int32_t method);

// What a confirmed form asks the generator for.
struct GeneratorRequest {
    int length = 0;
    uint32_t classes = 0;
    int32_t method = 0;
    std::string symbols;  // empty unless symbols are on
};

struct GeneratorCheck {
    uint32_t message = 0;  // 0 when the form passes, else 1200 or 3429
    GeneratorRequest request;
};

class CGeneratorForm {
public:
    // The controls as the dialog opens on the stored parameters: the simple
    // method selected whatever the stored row, the rules run once.
    explicit CGeneratorForm(const PwgPars& stored);

    // Control values; after changing a check box or the method, run ApplyRules.
    bool digits = true;
    bool symbols = false;
    bool letters = true;
    int32_t letterCase = PwgPars::kBothCases;  // kNoCase while none is chosen
    std::string symbolText;
    std::string lengthText;
    int methodRow = -1;  // -1: none selected

    // What the rules enable.
    bool CaseEnabled() const { return letters; }
    bool SymbolTextEnabled() const { return symbols && MethodOfRow(methodRow) == 1; }

    void ApplyRules();
    GeneratorCheck Check() const;
    // The parameters to store after a confirmation (symbol text cut to 64).
    PwgPars Parameters() const;
    // The number of characters the request draws from (0: none, so no password).
    static int AlphabetSize(const GeneratorRequest& request);
    // length × log2 of the alphabet the request draws from; 0 when it draws from none.
    static double StrengthBits(const GeneratorRequest& request);
    // The strength of what the controls show now (0 when they do not pass the checks).
    double StrengthBits() const;

private:
    uint32_t Classes() const;

    int32_t m_rememberedCase = PwgPars::kBothCases;
    std::string m_rememberedSymbols;
    bool m_lettersBefore = true;
    bool m_symbolsBefore = false;
};

}  // namespace qk
