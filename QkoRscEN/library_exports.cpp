/*
 * Hands both exported lookups straight to the string table and the resource index, passing their
 * pointers, null included, back unchanged.
 */
#include "rsc/library_exports.h"

#include "resources/resource_index.h"
#include "rsc/string_table.h"

#define QK_RSC_EXPORT extern "C" __attribute__((visibility("default")))

QK_RSC_EXPORT const char* QkoRscFindString(uint32_t id) { return qk::rsc::FindString(id); }

QK_RSC_EXPORT const char* QkoRscResourcePath(uint32_t kind, uint32_t id) { return qk::rsc::FindResourcePath(kind, id); }
