#pragma once
// The entry that starts the program when the user's session starts.

namespace qk {

class IAutostartEntry {
public:
    virtual ~IAutostartEntry() = default;
    virtual bool IsOn() const = 0;
    // False when the entry could not be written or removed; removing a
    // missing entry succeeds.
    virtual bool SetOn(bool on) = 0;
};

}  // namespace qk
