#pragma once
// What the kernel says about this process's memory: the VmLck total and the
// flags of the mapping that holds an address (/proc/self/status, smaps).

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

inline size_t LockedKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmLck:", 0) == 0) return std::stoul(line.substr(6));
    return 0;
}

// The VmFlags line of the mapping in /proc/self/smaps that holds `p`.
inline std::string FlagsOfMappingAt(const void* p) {
    const auto address = reinterpret_cast<uintptr_t>(p);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-' && line.find(':') > line.find(' ')) {
            inside = address >= from && address < to;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return line + " ";
        }
    }
    return {};
}

inline bool HasFlag(const std::string& flags, const char* flag) {
    return flags.find(std::string(" ") + flag + " ") != std::string::npos;
}
