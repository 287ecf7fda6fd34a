/*
 * Cuts kDeletedSuffix off a path, unless nothing precedes it or a file really has that full name.
 */
#include "ReplacedProgram.h"

namespace qk::winexe {

std::string WithoutDeletedSuffix(std::string path, const std::function<bool(const std::string&)>& fileExists) {
    if (path.size() > kDeletedSuffix.size() && path.ends_with(kDeletedSuffix) && !fileExists(path))
        path.resize(path.size() - kDeletedSuffix.size());
    return path;
}

}  // namespace qk::winexe
