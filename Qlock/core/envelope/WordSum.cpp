#include "envelope/WordSum.h"

namespace qk::storage {

namespace {

uint32_t GetLe32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

uint32_t WordSum(const uint8_t* data, size_t length) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 4 <= length; i += 4) sum += GetLe32(data + i);
    return sum;
}

void PlaceCheckWord(uint8_t* data, size_t length) {
    const uint32_t check = 0u - WordSum(data, length - 4);
    for (int i = 0; i < 4; ++i) data[length - 4 + size_t(i)] = static_cast<uint8_t>(check >> (8 * i));
}

}  // namespace qk::storage
