#pragma once
// The main view as the frame hosts it: its widget, its commands, its deferred
// work, and the tab-changed notification (kind of the new tab).

#include <QObject>
#include <cstdint>
#include <functional>

#include "common/CommandTable.h"

class QWidget;

namespace qk::app {

class IMainView {
public:
    virtual ~IMainView() = default;
    virtual const CCommandTable& Commands() const = 0;
    virtual QWidget* Widget() = 0;
    // One step of the view's deferred work; true while more is left.
    virtual bool DeferredWorkStep() = 0;
    virtual uint32_t CurrentKind() const = 0;
    // Called with the entry kind of the tab that became current.
    virtual void OnTabChanged(std::function<void(uint32_t kind)> callback) = 0;
};

}  // namespace qk::app
