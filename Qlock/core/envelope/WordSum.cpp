/*
 * Sums a block as wrapping 32-bit words and makes the last word the negated rest: 5 and 7 give
 * 0xFFFFFFF4.
 */
#include "envelope/WordSum.h"

#include "common/little_endian.h"

namespace qk::storage {

uint32_t WordSum(const uint8_t* data, size_t length) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 4 <= length; i += 4) sum += GetLe32(data + i);
    return sum;
}

void PlaceCheckWord(uint8_t* data, size_t length) {
    const uint32_t check = 0u - WordSum(data, length - 4);
    PutLe32(data + length - 4, check);
}

}  // namespace qk::storage
