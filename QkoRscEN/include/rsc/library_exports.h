#pragma once
// The functions libQkoRscEN.so exports. The program loads the library by its
// full path and finds these by name, so names and signatures are fixed.

#include <cstdint>

namespace qk::rsc {

inline constexpr char kFindStringExport[] = "QkoRscFindString";
inline constexpr char kResourcePathExport[] = "QkoRscResourcePath";

using FindStringFn = const char* (*)(uint32_t id);
using ResourcePathFn = const char* (*)(uint32_t kind, uint32_t id);

}  // namespace qk::rsc

extern "C" {
// The text of string `id`, or nullptr. The text lives as long as the library.
const char* QkoRscFindString(uint32_t id);
// The Qt resource path (":/rsc/icons/132.svg") of resource `id` of kind
// `kind` (qk::rsc::ResourceKind), or nullptr. Lives as long as the library.
const char* QkoRscResourcePath(uint32_t kind, uint32_t id);
}
