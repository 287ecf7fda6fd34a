#pragma once
// Commands travel by number: the menus of the resource library, the tool bar,
// the tray menu, the shortcut keys and a second instance all send one. Each
// command target (the view, the document, the frame, the application) keeps
// one table: per number or range of numbers the rule that says whether the
// command can run now, what it does, and the shortcut key that sends it.
// CCommandRouter asks the tables in order; the first that holds a number owns
// it, enabled or not.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace qk {

struct CommandState {
    bool enabled = true;
    bool checked = false;
    bool checkable = false;
};

inline CommandState EnabledIf(bool enabled) { return CommandState{enabled, false, false}; }
// A command with a check mark (a switch or one of a group of choices).
inline CommandState CheckedIf(bool checked, bool enabled = true) { return CommandState{enabled, checked, true}; }

class CCommandTable {
public:
    // A handler gets the number it runs for (the ranges need it); a handler
    // that returns bool says whether the command did its work.
    using Handler = std::function<bool(uint32_t id)>;
    using Rule = std::function<CommandState(uint32_t id)>;

    struct Command {
        uint32_t first = 0;
        uint32_t last = 0;
        Handler run;
        Rule state;            // empty: always enabled
        std::string shortcut;  // Qt's portable key text ("Ctrl+O", "F3"); empty: none
    };

    // `run` and `state` may take the command number or nothing; `run` may
    // return void (done) or bool.
    template <class Run, class State = std::nullptr_t>
    CCommandTable& On(uint32_t id, Run&& run, State&& state = nullptr, std::string shortcut = {}) {
        return OnRange(id, id, std::forward<Run>(run), std::forward<State>(state), std::move(shortcut));
    }

    template <class Run, class State = std::nullptr_t>
    CCommandTable& OnRange(uint32_t first, uint32_t last, Run&& run, State&& state = nullptr,
                           std::string shortcut = {}) {
        m_commands.push_back(Command{first, last, MakeHandler(std::forward<Run>(run)),
                                     MakeRule(std::forward<State>(state)), std::move(shortcut)});
        return *this;
    }

    const Command* Find(uint32_t id) const;
    bool Holds(uint32_t id) const { return Find(id) != nullptr; }
    // The command's state now; nullopt when the table does not hold it.
    std::optional<CommandState> State(uint32_t id) const;
    // Runs a held command when it is enabled: nullopt when the table does not
    // hold it, false when it is disabled or failed, true when it did its work.
    std::optional<bool> Run(uint32_t id) const;
    const std::vector<Command>& Commands() const { return m_commands; }

private:
    template <class F>
    static Handler MakeHandler(F&& f) {
        if constexpr (std::is_invocable_v<F, uint32_t>) {
            if constexpr (std::is_same_v<std::invoke_result_t<F, uint32_t>, bool>)
                return Handler(std::forward<F>(f));
            else
                return [f = std::forward<F>(f)](uint32_t id) {
                    f(id);
                    return true;
                };
        } else if constexpr (std::is_same_v<std::invoke_result_t<F>, bool>) {
            return [f = std::forward<F>(f)](uint32_t) { return f(); };
        } else {
            return [f = std::forward<F>(f)](uint32_t) {
                f();
                return true;
            };
        }
    }

    template <class F>
    static Rule MakeRule(F&& f) {
        if constexpr (std::is_null_pointer_v<std::decay_t<F>>)
            return {};
        else if constexpr (std::is_invocable_v<F, uint32_t>)
            return Rule(std::forward<F>(f));
        else
            return [f = std::forward<F>(f)](uint32_t) { return f(); };
    }

    std::vector<Command> m_commands;
};

// Asks the tables in order (the view, the document, the frame, the
// application); an empty slot is skipped, so the view's table can be set once
// the view exists.
class CCommandRouter {
public:
    explicit CCommandRouter(std::vector<const CCommandTable*> tables) : m_tables(std::move(tables)) {}

    void SetTable(size_t slot, const CCommandTable* table) { m_tables.at(slot) = table; }
    // True when a table holds the command (it ran if it was enabled).
    bool Execute(uint32_t id) const;
    std::optional<CommandState> State(uint32_t id) const;
    // The shortcut of the command as its owner declares it; empty when none.
    std::string Shortcut(uint32_t id) const;
    // Every command with a shortcut, as (number, key text), owner's first.
    std::vector<std::pair<uint32_t, std::string>> Shortcuts() const;

private:
    const CCommandTable::Command* Owner(uint32_t id, const CCommandTable** table = nullptr) const;

    std::vector<const CCommandTable*> m_tables;
};

}  // namespace qk
