#pragma once
// The keyboard goes back to the dialog beneath when a dialog of ours that
// held it closes. The window manager hands the focus to the window beneath on
// its own, but when two stacked dialogs close at once (the generator's
// progress window, then the generator) its hand-over can aim at the one that
// is already going and leave the focus on nothing: the dialog left open looks
// active and takes no key. Only a dialog that is still modal is given the
// focus, so a window of another program that a login is typed into after our
// own list closed never loses it.

#include <QObject>

namespace qk::app {

class CModalFocusReturn final : public QObject {
    Q_OBJECT
public:
    // Watches the application's windows while it lives.
    explicit CModalFocusReturn(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void GiveBack();
    bool m_pending = false;
};

}  // namespace qk::app
