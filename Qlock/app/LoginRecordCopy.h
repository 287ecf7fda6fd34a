#pragma once
// The detached LoginRecord the key engine reads, made from an application login.

#include "sender/LoginRecord.h"

namespace qk {
class CPwdAppItem;
}  // namespace qk

namespace qk::app {

sender::LoginRecord MakeLoginRecord(const CPwdAppItem& entry);

}  // namespace qk::app
