#pragma once
// The process's memory holds master and entry passwords: it must never end
// up in a core file or be read by another process of the same user. Called
// first thing in main(), before any secret exists.

namespace qk {

// Sets the core file limit to 0 and marks the process non-dumpable (which
// also keeps other processes of the user from attaching to it or reading
// its memory through /proc). False when either step failed.
bool ForbidCoreDumps();

}  // namespace qk
