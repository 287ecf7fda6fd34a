#include "rsc/string_table.h"

extern "C" __attribute__((visibility("default"))) const char* QkoRscFindString(uint32_t id) {
    return qk::rsc::FindString(id);
}
