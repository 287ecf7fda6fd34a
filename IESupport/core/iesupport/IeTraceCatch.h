#pragma once
// The failure lines every public function of the web module writes before it
// answers its failure value.

#include <exception>

#include "automation/IeAutomation.h"
#include "supportlog/IeSuppLog.h"

namespace qk {

// Writes "<prefix> - COleException: %08x" for a failed call, "<prefix> -
// COleDispatchException: %08x, %s" for an error the browser reported, and the
// other-exception line for anything else. Call from a catch block only.
#define IE_TRACE_FAILURE(prefix, ole, dispatch, other)           \
    do {                                                         \
        try {                                                    \
            throw;                                               \
        } catch (const ::qk::ie::IeAutomationError& e_) {        \
            if (e_.IsDispatch())                                 \
                IE_TRACE(prefix dispatch, e_.Code(), e_.what()); \
            else                                                 \
                IE_TRACE(prefix ole, e_.Code());                 \
        } catch (...) {                                          \
            IE_TRACE(prefix other);                              \
        }                                                        \
    } while (0)

}  // namespace qk
