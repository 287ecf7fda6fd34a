#pragma once
// The web module's support log: trace lines appended to "IeSuppLog.txt" in the
// program's folder while the process-wide switch is on; the file is created
// with mode 0600. The switch starts off and is never stored; switching it on
// or off writes a line of its own, so the file is there as soon as the log is
// on. Writing never fails the caller: a line that cannot be written is dropped.
//
// Trace texts carry addresses, names and object numbers only, never the value
// of a form element: those values are user names and passwords.

#include <cstdint>
#include <string>

namespace qk {

// Read operation of the switch: a non-zero argument asks whether the switch
// exists (always 1), zero asks for its state (1 on, 0 off).
int IeGetSuppLog(int exists);
// Write operation of the switch.
void IeSetSuppLog(bool on);
bool IeSuppLogOn();

// Folder the log is written to; empty (the default) means the program's folder.
void IeSetSuppLogFolder(const std::string& folder);
std::string IeSuppLogPath();

// Appends one line "<time> File:\<source>\tLn:<line>\t<message>\n" when the
// switch is on. `source` is the writer's source path (__FILE__); only its file
// name is written.
void IeSuppLogWrite(const char* source, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));

// A page address as it may be traced: a user name and password written into
// the address ("scheme://user:pass@host/...") are replaced by "***", and so
// are the values of the query's parameters and of the fragment's
// ("?code=***&state=***#access_token=***"; a plain "#section" stays).
std::string IeLogAddress(const std::string& address);

// Object numbers in the trace texts are printed with %08x.
inline unsigned IeLogPtr(const void* p) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p)); }

#define IE_TRACE(...)                                                                   \
    do {                                                                                \
        if (::qk::IeSuppLogOn()) ::qk::IeSuppLogWrite(__FILE__, __LINE__, __VA_ARGS__); \
    } while (0)

}  // namespace qk
