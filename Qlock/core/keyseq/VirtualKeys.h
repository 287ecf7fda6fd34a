#pragma once
// Virtual-key codes of the key sequence language. Stored sequences and the
// hot-key texts name keys by these numbers, so they keep their historic values.

#include <cstdint>

namespace qk::vk {

constexpr uint32_t kBack = 0x08;
constexpr uint32_t kTab = 0x09;
constexpr uint32_t kReturn = 0x0D;
constexpr uint32_t kShift = 0x10;
constexpr uint32_t kControl = 0x11;
constexpr uint32_t kMenu = 0x12;  // Alt
constexpr uint32_t kEscape = 0x1B;
constexpr uint32_t kSpace = 0x20;
constexpr uint32_t kPrior = 0x21;  // Page Up
constexpr uint32_t kNext = 0x22;   // Page Down
constexpr uint32_t kEnd = 0x23;
constexpr uint32_t kHome = 0x24;
constexpr uint32_t kLeft = 0x25;
constexpr uint32_t kUp = 0x26;
constexpr uint32_t kRight = 0x27;
constexpr uint32_t kDown = 0x28;
constexpr uint32_t kDelete = 0x2E;
constexpr uint32_t k0 = 0x30;        // '0'..'9' are 0x30..0x39
constexpr uint32_t kA = 0x41;        // 'A'..'Z' are 0x41..0x5A
constexpr uint32_t kNumpad0 = 0x60;  // ..0x69
constexpr uint32_t kMultiply = 0x6A;
constexpr uint32_t kAdd = 0x6B;
constexpr uint32_t kSubtract = 0x6D;
constexpr uint32_t kDecimal = 0x6E;
constexpr uint32_t kDivide = 0x6F;
constexpr uint32_t kF1 = 0x70;  // ..kF12 = 0x7B
constexpr uint32_t kF12 = 0x7B;
constexpr uint32_t kOem1 = 0xBA;       // ;:
constexpr uint32_t kOemPlus = 0xBB;    // =+
constexpr uint32_t kOemComma = 0xBC;   // ,<
constexpr uint32_t kOemMinus = 0xBD;   // -_
constexpr uint32_t kOemPeriod = 0xBE;  // .>
constexpr uint32_t kOem2 = 0xBF;       // /?
constexpr uint32_t kOem3 = 0xC0;       // `~
constexpr uint32_t kOem4 = 0xDB;       // [{
constexpr uint32_t kOem5 = 0xDC;       // \|
constexpr uint32_t kOem6 = 0xDD;       // ]}
constexpr uint32_t kOem7 = 0xDE;       // '"
constexpr uint32_t kOem102 = 0xE2;     // the extra key beside left Shift on ISO keyboards

}  // namespace qk::vk
