#pragma once
// A login request travelling through Qt's event queue to the main frame. The
// event owns the record until the handler takes it; an event dropped unread
// (the frame gone at exit) frees it with itself.

#include <QEvent>
#include <memory>

#include "login/LoginRequest.h"

namespace qk::app {

class CLoginRequestEvent final : public QEvent {
public:
    explicit CLoginRequestEvent(std::unique_ptr<login::LoginRequest> request)
        : QEvent(Type()), m_request(std::move(request)) {}
    static QEvent::Type Type() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    std::unique_ptr<login::LoginRequest> Take() { return std::move(m_request); }

private:
    std::unique_ptr<login::LoginRequest> m_request;
};

}  // namespace qk::app
