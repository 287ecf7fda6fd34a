#pragma once
// CWindowCloseWatcher: tells when another program's window is destroyed.
//
// It asks for StructureNotify on an X connection of its own. An event mask
// belongs to the connection that selected it, so selecting on Qt's connection
// would replace the mask Qt itself holds on a window of ours (its keys,
// exposures and focus changes would stop arriving); on our own connection it
// touches no one else's. Windows of this program are never watched.

#include <QObject>
#include <cstdint>
#include <memory>

class QSocketNotifier;
typedef struct _XDisplay Display;

namespace qk::app {

class CWindowCloseWatcher final : public QObject {
    Q_OBJECT
public:
    // ownIdBase/ownIdMask: the resource-id range of Qt's connection, whose
    // windows are ours; ownPid: this process.
    CWindowCloseWatcher(uint32_t ownIdBase, uint32_t ownIdMask, uint32_t ownPid, QObject* parent = nullptr);
    ~CWindowCloseWatcher() override;

    // Watches the window unless it is one of ours (by id range or by its
    // _NET_WM_PID); a window gone already is ignored.
    void Watch(uint32_t window);
    bool IsOwnWindow(uint32_t window) const;

signals:
    void WindowClosed(uint32_t window);

private:
    void ReadEvents();

    Display* m_display = nullptr;  // ours; closed with the watcher
    std::unique_ptr<QSocketNotifier> m_notifier;
    uint32_t m_ownIdBase;
    uint32_t m_ownIdMask;
    uint32_t m_ownPid;
};

}  // namespace qk::app
