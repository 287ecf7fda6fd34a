/*
 * Asks the accessibility service for the focused object of a window's process and compares its
 * role, answering "cannot tell" when the window, service or object is missing.
 */
#include "keysender/AtspiPasswordProbe.h"

namespace qk::keysender {

sender::FieldKind CAtspiPasswordProbe::Probe(WindowHandle focus) {
    if (!focus || !m_accessible.IsAvailable()) return sender::FieldKind::kCannotTell;
    const uint32_t pid = m_windows.ProcessId(focus);
    const auto object = m_accessible.FocusedObject(pid, m_windows.Title(focus));
    if (!object) return sender::FieldKind::kCannotTell;
    return object->roleName == kPasswordRole ? sender::FieldKind::kPasswordField : sender::FieldKind::kOtherField;
}

}  // namespace qk::keysender
