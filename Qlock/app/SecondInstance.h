#pragma once
// What a starting instance does when another one already holds the shared
// area: bring the running one forward, or, with "/u", ask it to quit and wait
// until its area is gone. The X11 side is a small interface so that the
// state rules can be followed without a second process.

#include <cstdint>
#include <memory>

#include "sharedarea/SharedArea.h"

namespace qk::app {

class IInstanceLink {
public:
    virtual ~IInstanceLink() = default;
    // The running instance's window is there: it exists and belongs to a live
    // process other than this one (a dead instance's id may be handed to a new window).
    virtual bool WindowExists(uint32_t window) = 0;
    // Posts a frame command (a ClientMessage) to the running instance's window.
    virtual void PostCommand(uint32_t window, uint32_t command) = 0;
    virtual void Sleep(uint32_t ms) = 0;
};

// The shared area operations the protocol repeats.
class IAreaOpener {
public:
    virtual ~IAreaOpener() = default;
    virtual CSharedArea::OpenResult CreateOrOpen() = 0;
};

struct SecondInstanceOutcome {
    int result = 0;  // 0, or -4 / -5
    int state = 0;   // the second-instance state (exit code)
    // Set when the holder turned out to be gone: the area, now this process's,
    // and the start goes on as the first instance.
    std::unique_ptr<CSharedArea> area;
};

// `area` is the area that existed already (held by this process too, so it is
// released here before the waits). `state` is 1 with "/u", else 0. While the
// holder cannot be reached the area is tried again for a few seconds.
SecondInstanceOutcome SettleWithRunningInstance(std::unique_ptr<CSharedArea> area, int state, IInstanceLink& link,
                                                IAreaOpener& opener);

}  // namespace qk::app
