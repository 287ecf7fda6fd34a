#pragma once
// Commands travel by number, as the menus of the resource library send them.
// A target either handles a command or passes it on; the frame routes each
// command through the view, the document, itself and the application.

#include <cstdint>
#include <optional>

namespace qk::app {

struct CommandState {
    bool enabled = true;
    bool checked = false;
    bool checkable = false;
};

class ICommandTarget {
public:
    virtual ~ICommandTarget() = default;
    // True when this target handled the command.
    virtual bool OnCommand(uint32_t id) = 0;
    // The command's state when this target handles it, else nullopt.
    virtual std::optional<CommandState> UpdateCommand(uint32_t id) = 0;
};

}  // namespace qk::app
