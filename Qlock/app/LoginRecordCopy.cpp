#include "app/LoginRecordCopy.h"

#include "database/PwdAppItem.h"

namespace qk::app {

sender::LoginRecord MakeLoginRecord(const CPwdAppItem& entry) {
    sender::LoginRecord record;
    record.entryFlags = entry.Flags();
    record.name = entry.Name();
    record.userName = entry.UserName();
    record.keySequence = entry.KeySequence();
    record.matchFlags = entry.MatchFlags();
    record.targetBlock = entry.TargetBlock();
    // Straight from the stored bytes into the record's own wiping buffer.
    record.password = entry.PasswordValue();
    return record;
}

}  // namespace qk::app
