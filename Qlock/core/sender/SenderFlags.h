#pragma once
// The numbers the key engine works with: call flags of SendLogin, the entry
// flags it reads, and its waits.

#include <cstdint>

namespace qk::sender {

// Call flags of SendLogin.
inline constexpr uint32_t kCallTargetInFront = 0x01;  // no extra wait before the confirmation
inline constexpr uint32_t kCallNoConfirmation = 0x02;
inline constexpr uint32_t kCallCheckFieldIfOption = 0x04;  // password-field check only with SendAlwChkPwdField
inline constexpr uint32_t kCallPasswordOnly = 0x08;
inline constexpr uint32_t kCallUserNameOnly = 0x10;  // also suppresses the confirmation

// Entry flags read by the sender.
inline constexpr uint32_t kEntryConfirm = 0x0002;
inline constexpr uint32_t kEntryNoPasswordFieldCheck = 0x0004;
inline constexpr uint32_t kEntryMismatchIsError = 0x0008;
// 0x0020 (compare the full program path) is read by the window check.

// Waits, in milliseconds.
inline constexpr uint32_t kWaitBeforeConfirmation = 300;  // when the target was not in front
inline constexpr uint32_t kWaitBeforeFirstKey = 100;
inline constexpr uint32_t kWaitBeforePassword = 100;
inline constexpr uint32_t kWaitAfterQuestion = 300;
inline constexpr uint32_t kWaitAfterEnter = 300;
inline constexpr uint32_t kWaitAfterTab = 150;
inline constexpr uint32_t kWaitAfterCtrlAlt = 300;
inline constexpr uint32_t kKeysReleasedPoll = 10;
// While a login is typed, waits look this often whether the target is still there.
inline constexpr uint32_t kTargetPoll = 5;

// SendSpeed 0..100: the wait before every key is 2 x (100 - SendSpeed) when positive.
inline constexpr uint32_t PerKeyDelay(uint32_t sendSpeed) { return sendSpeed < 100 ? 2 * (100 - sendSpeed) : 0; }

}  // namespace qk::sender
