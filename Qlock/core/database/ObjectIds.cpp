/*
 * Hands out ids from an atomic counter, so concurrent callers get different ones.
 */
#include "database/ObjectIds.h"

#include <atomic>

namespace qk {

namespace {
std::atomic<uint32_t> g_lastId{1};
}

uint32_t NewObjectId() { return ++g_lastId; }

}  // namespace qk
