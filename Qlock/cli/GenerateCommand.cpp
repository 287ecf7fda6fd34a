// generate: passwords from the three generator methods, with the user's
// remembered generator parameters as defaults.

#include <charconv>
#include <optional>
#include <sstream>
#include <string>

#include "cli/Commands.h"
#include "cli/SecureOutput.h"
#include "generator/GeneratorForm.h"
#include "generator/PasswordClasses.h"
#include "generator/PasswordGenerator.h"
#include "rsc/string_ids.h"

namespace qk::cli {

namespace {

// The length limits of the generator dialog.
constexpr int kMinLength = 4;
// Both limits are allowed: 4 and 128 pass, 3 and 129 are refused.
constexpr int kMaxLength = 128;
constexpr int kMaxCount = 1000;

// The whole text must be a number that fits an int: "12" gives 12, while "12x", " 12", "+12" and
// an empty text give nullopt.
std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The class request the generator dialog makes from the remembered parameters.
uint32_t ClassesFromParameters(const PwgPars& pars) {
    uint32_t classes = 0;
    if (pars.useDigits) classes |= kClassDigits;
    if (pars.useSymbols) classes |= kClassSymbols;
    if (pars.useLetters) {
        // Each test excludes only the opposite setting, so a letter case that is neither of the
        // two yields both classes.
        if (pars.letterCase != PwgPars::kLowerOnly) classes |= kClassUpper;
        if (pars.letterCase != PwgPars::kUpperOnly) classes |= kClassLower;
    }
    return classes;
}

// "digits,upper,lower,symbols" in any order; nullopt for an unknown word.
std::optional<uint32_t> ParseClasses(const std::string& list) {
    uint32_t classes = 0;
    std::istringstream words(list);
    for (std::string word; std::getline(words, word, ',');) {
        // Words must match exactly, so "digits, upper" fails on the space. Empty words are
        // skipped: "digits,,upper" is accepted, and an empty list gives 0, which RunGenerate
        // refuses later.
        if (word == "digits")
            classes |= kClassDigits;
        else if (word == "upper")
            classes |= kClassUpper;
        else if (word == "lower")
            classes |= kClassLower;
        else if (word == "letters")
            classes |= kClassUpper | kClassLower;
        else if (word == "symbols")
            classes |= kClassSymbols;
        else if (!word.empty())
            return std::nullopt;
    }
    return classes;
}

}  // namespace

// Refuses in two stages. Text that does not parse, or a bad count, is a usage error with status 2;
// numbers that parse but lie out of range get a numbered message and status 1. So "--method x"
// ends with 2 and "--method 9" with 1.
int RunGenerate(CCliSession& session, const CCliArgs& args) {
    const PwgPars& pars = session.options.PwgPars;
    const std::optional<int> method = ParseInt(args.Value("method").value_or("1"));
    // The remembered length passes through the same parse and range check as a typed one.
    const std::optional<int> length = ParseInt(args.Value("length").value_or(std::to_string(pars.pwLength)));
    const std::optional<int> count = ParseInt(args.Value("count").value_or("1"));
    // The remembered classes apply only when the option is absent; a misspelt word in it is an
    // error and does not fall back to them.
    const std::optional<uint32_t> classes =
        args.Value("classes") ? ParseClasses(*args.Value("classes")) : ClassesFromParameters(pars);
    const std::string symbols = args.Value("symbols").value_or(std::string(pars.SymbolText()));

    if (!method || !length || !count || !classes || *count < 1 || *count > kMaxCount) {
        session.Fail("generate: --method 1|2|3, --length N, --count 1.." + std::to_string(kMaxCount) +
                     ", --classes digits,upper,lower,symbols");
        return kExitUsage;  // a wrong command line
    }
    if (*length < kMinLength || *length > kMaxLength) return session.Fail(ids::kMsgLengthOutOfRange);
    // The method and classes are checked before AlphabetSize is asked. A size of 0 is refused
    // here, so the generator is not called with nothing to choose from.
    if (*method < kMethodSimple || *method > kMethodAes || *classes == 0 ||
        CGeneratorForm::AlphabetSize({*length, *classes, *method, symbols}) == 0)
        return session.Fail(ids::kMsgNoMethodOrClass);

    CSecureOutput out(Holds::kPasswords);
    for (int i = 0; i < *count; ++i) {
        // The password stays in a SecureBuffer that lasts for one round of the loop, without a
        // std::string copy.
        const SecureBuffer password = GeneratePassword(*length, *classes, *method, symbols);
        out.Write(password);
        out.Put('\n');
    }
    // Output that cannot be flushed makes the command fail, even though the passwords were
    // generated.
    return out.Flush() ? kExitOk : kExitFailed;
}

}  // namespace qk::cli
