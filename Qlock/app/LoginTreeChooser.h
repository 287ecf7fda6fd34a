#pragma once
// The login tree dialog (template 171) as the login-request handler and the
// key engine's confirmation ask it: the logins of one kind, one of them
// preselected; nullopt when the user cancels.

#include <cstdint>
#include <optional>

namespace qk {
class CDbLock;
}  // namespace qk
class QWidget;

namespace qk::app {

class CLoginTreeChooser {
public:
    explicit CLoginTreeChooser(CDbLock& lock) : m_lock(lock) {}
    std::optional<uint32_t> Choose(QWidget* parent, uint32_t kind, uint32_t preselected) const;

private:
    CDbLock& m_lock;
};

}  // namespace qk::app
