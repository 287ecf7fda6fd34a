#pragma once
// Selected indexes are stored as u16, with "none" (-1) as 0xFFFF.

#include <cstdint>

namespace qk::ie {

inline uint16_t IndexToU16(int index) { return static_cast<uint16_t>(index); }
inline int IndexFromU16(uint16_t stored) { return stored == 0xFFFF ? -1 : stored; }

}  // namespace qk::ie
