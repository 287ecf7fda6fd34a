#pragma once
// The program's messages between processes on X11: the hook library's focus
// and activity notifications and the commands a second instance posts to the
// running one all travel as ClientMessage events to the main window, their
// message_type the atom interned from the message's name.

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>

#include "app/SecondInstance.h"

typedef struct _XDisplay Display;

namespace qk::app {

// The frame-command message: data.l[0] is the command number.
inline constexpr char kCommandMessageName[] = "Quillock_CmdMsg_34A0ACDF-7A61-11d3-B833-004F49049E83";

struct MessageAtoms {
    uint32_t userFocus = 0;
    uint32_t activity = 0;
    uint32_t command = 0;
};

MessageAtoms InternMessageAtoms(Display* display);

// Receives the three messages on Qt's connection.
class CX11MessageFilter final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit CX11MessageFilter(const MessageAtoms& atoms, QObject* parent = nullptr);
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void UserFocus(uint32_t window);
    void Activity();
    void Command(uint32_t command);

private:
    MessageAtoms m_atoms;
};

// A second instance's view of the running one, over its own X connection.
class CX11InstanceLink final : public IInstanceLink {
public:
    explicit CX11InstanceLink(Display* display);
    bool WindowExists(uint32_t window) override;
    void PostCommand(uint32_t window, uint32_t command) override;
    void Sleep(uint32_t ms) override;

private:
    Display* m_display;
    uint32_t m_commandAtom;
};

}  // namespace qk::app
