/*
 * Generates passwords in two ways. The simple method hashes random bytes into an index over the
 * requested characters laid end to end; the table methods let the eligible table entries draw
 * scores, and the highest one supplies the character. Generate picks the way by method number and
 * writes into the caller's array. GeneratePassword supplies that array as a SecureBuffer and cuts
 * it to the text written.
 */
#include "generator/PasswordGenerator.h"

#include <gcrypt.h>

#include <cstring>
#include <string>

#include "crypto/GcryptRuntime.h"
#include "crypto/Md5.h"
#include "crypto/TimeRandom.h"

namespace qk {

namespace {

constexpr size_t kRandomBytesPerChar = 32;
constexpr int kMaxTableLength = 255;
constexpr uint32_t kScoreRange = 20000;

// One character of the simple method: the XOR of the four words of an MD5
// digest over 32 random bytes, reduced modulo the alphabet size.
uint32_t SimpleDraw(uint32_t alphabetSize) {
    SecureBuffer bytes(kRandomBytesPerChar);
    // Strong random bytes in place of the runtime generator seeded with the
    // time, which made passwords predictable and repeated them within a second.
    gcry_randomize(bytes.data(), bytes.size(), GCRY_STRONG_RANDOM);
    SecureBuffer digest = crypto::Md5Digest(bytes.data(), bytes.size());
    uint32_t x = 0;
    // Each group of four digest bytes is read as a little-endian word, whatever the byte order of
    // the machine, and folded into x.
    for (size_t word = 0; word < 4; ++word)
        for (size_t i = 0; i < 4; ++i) x ^= uint32_t{digest[4 * word + i]} << (8 * i);
    // alphabetSize must not be 0, which GenerateSimple tests before it draws. The mask changes
    // nothing for alphabets of up to 256 characters.
    return (x % alphabetSize) & 0xFFu;
}

void GenerateSimple(char* out, int length, uint32_t classes, const char* symbols) {
    bool digits = classes & kClassDigits;
    bool upper = classes & kClassUpper;
    bool lower = classes & kClassLower;
    // A null pointer must not reach the string_view constructor, so it becomes an empty text here.
    std::string_view own = (classes & kClassSymbols) && symbols ? std::string_view(symbols) : std::string_view();
    // The order of the terms does not matter here, but the total must match the ranges tested in
    // the loop, or some draws would write no character.
    uint32_t n = (digits ? 10u : 0u) + (upper ? 26u : 0u) + (lower ? 26u : 0u) + static_cast<uint32_t>(own.size());

    int written = 0;
    if (n != 0) {
        crypto::EnsureGcrypt();
        for (int i = 0; i < length; ++i) {
            uint32_t v = SimpleDraw(n);
            // v is peeled range by range. With digits and lower case n is 36: v = 14 is past the
            // ten digits, becomes 4 and gives 'e'.
            if (digits) {
                if (v < 10) {
                    out[written++] = static_cast<char>('0' + v);
                    continue;
                }
                v -= 10;
            }
            if (upper) {
                if (v < 26) {
                    out[written++] = static_cast<char>('A' + v);
                    continue;
                }
                v -= 26;
            }
            if (lower) {
                if (v < 26) {
                    out[written++] = static_cast<char>('a' + v);
                    continue;
                }
                v -= 26;
            }
            if (v < own.size()) out[written++] = own[v];
        }
    }
    // When no character can be drawn, written is still 0 and the result is the empty text.
    out[written] = '\0';
}

// Returns the length written, or -1 (out untouched) for invalid lengths.
int GenerateFromTable(char* out, int minLength, int maxLength, uint32_t classes, crypto::TimeRandomVariant variant) {
    if (minLength < 1 || minLength > kMaxTableLength || maxLength < 1 || maxLength > kMaxTableLength ||
        minLength > maxLength)
        return -1;
    auto below = [variant](uint32_t k) { return crypto::TimeRandomBelow(variant, k); };
    // The + 1 makes maxLength itself reachable. GeneratePassword passes equal bounds, so the draw
    // has a single outcome and n is the requested length.
    int n = static_cast<int>(below(static_cast<uint32_t>(maxLength - minLength + 1))) + minLength;
    const auto& table = PasswordTable();
    for (int pos = 0; pos < n; ++pos) {
        size_t winner = 0;
        uint32_t best = 0;
        for (size_t i = 0; i < table.size(); ++i) {
            uint32_t w = table[i].classes & classes;
            // The + 1 keeps an eligible score above the 0 of an excluded entry. For a request of
            // 0x12, '"' leaves 0x12 and is excluded while '!' leaves 0x2 and takes part; for a
            // request of 0x2 both take part.
            uint32_t score = (w != 0 && w != kAwkwardPunctuation) ? below(kScoreRange) + 1 : 0;
            if (score > best) {  // on equal scores the earlier entry stays
                best = score;
                winner = i;
            }
        }
        out[pos] = table[winner].ch;
    }
    out[n] = '\0';
    return n;
}

}  // namespace

int Generate(char* out, int minLength, int length, uint32_t classes, int method, const char* symbols) {
    switch (method) {
    case kMethodSimple:
        GenerateSimple(out, length, classes, symbols);
        return 1;
    case kMethodCast:
        GenerateFromTable(out, minLength, length, classes, crypto::TimeRandomVariant::kCast128);
        return 1;
    case kMethodAes:
        GenerateFromTable(out, minLength, length, classes, crypto::TimeRandomVariant::kAes128);
        return 0;
    default:
        return 0;
    }
}

SecureBuffer GeneratePassword(int length, uint32_t classes, int method, std::string_view symbols) {
    if (length < 0) length = 0;
    SecureBuffer out(static_cast<size_t>(length) + 1);
    SecureBuffer symbolText(symbols);  // the routine wants a zero-terminated text
    Generate(reinterpret_cast<char*>(out.data()), length, length, classes, method, symbolText.c_str());
    // The buffer was sized for the requested length plus the zero, but an empty alphabet writes
    // less, so the length is taken from the text.
    out.resize(std::strlen(reinterpret_cast<const char*>(out.data())));
    return out;
}

}  // namespace qk
