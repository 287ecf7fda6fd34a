/*
 * Finds the owner of a command number and asks it for its state or runs it. A table searches its
 * ranges in the order they were added, and a router asks its tables in turn, so the earliest match
 * wins. Rules are called afresh each time and no state is kept.
 */
#include "common/CommandTable.h"

namespace qk {

const CCommandTable::Command* CCommandTable::Find(uint32_t id) const {
    for (const Command& command : m_commands)
        if (id >= command.first && id <= command.last) return &command;
    return nullptr;
}

std::optional<CommandState> CCommandTable::State(uint32_t id) const {
    const Command* command = Find(id);
    if (!command) return std::nullopt;
    // A command without a rule gets the default state: enabled, with no check mark.
    return command->state ? command->state(id) : CommandState{};
}

std::optional<bool> CCommandTable::Run(uint32_t id) const {
    const Command* command = Find(id);
    if (!command) return std::nullopt;
    // The rule is asked again at the moment of running, so a command that was disabled meanwhile
    // does nothing.
    if (command->state && !command->state(id).enabled) return false;
    return command->run(id);
}

const CCommandTable::Command* CCommandRouter::Owner(uint32_t id, const CCommandTable** owner) const {
    for (const CCommandTable* table : m_tables) {
        if (!table) continue;
        if (const CCommandTable::Command* command = table->Find(id)) {
            if (owner) *owner = table;
            return command;
        }
    }
    return nullptr;
}

bool CCommandRouter::Execute(uint32_t id) const {
    const CCommandTable* table = nullptr;
    if (!Owner(id, &table)) return false;
    // The result is dropped: a disabled or failed command still counts as held.
    table->Run(id);
    return true;
}

std::optional<CommandState> CCommandRouter::State(uint32_t id) const {
    const CCommandTable* table = nullptr;
    if (!Owner(id, &table)) return std::nullopt;
    return table->State(id);
}

std::string CCommandRouter::Shortcut(uint32_t id) const {
    const CCommandTable::Command* command = Owner(id);
    return command ? command->shortcut : std::string();
}

std::vector<std::pair<uint32_t, std::string>> CCommandRouter::Shortcuts() const {
    std::vector<std::pair<uint32_t, std::string>> keys;
    for (const CCommandTable* table : m_tables) {
        if (!table) continue;
        // Owner is compared by address, which drops hidden rows. If an earlier table holds 10 to
        // 20, a later row for 15 is left out.
        for (const CCommandTable::Command& command : table->Commands()) {
            // A shortcut belongs to a single number; a range has none.
            if (command.shortcut.empty() || command.first != command.last || Owner(command.first) != &command) continue;
            keys.emplace_back(command.first, command.shortcut);
        }
    }
    return keys;
}

}  // namespace qk
