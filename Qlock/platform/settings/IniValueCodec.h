#pragma once
// The text form of a typed value in the INI store.

#include <QString>
#include <optional>

#include "options/SettingsStore.h"

namespace qk {

QString EncodeIniValue(const StoredValue& value);
// Text without a known prefix (a hand-edited file) reads as a text value.
StoredValue DecodeIniValue(const QString& text);

}  // namespace qk
