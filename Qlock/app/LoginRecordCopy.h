#pragma once
// The detached LoginRecord the key engine reads, made from an application login.

#include "sender/LoginRecord.h"

class CPwdAppItem;

namespace qk::app {

sender::LoginRecord MakeLoginRecord(const CPwdAppItem& entry);

}  // namespace qk::app
