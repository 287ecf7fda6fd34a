/*
 * Holds the process-wide browser automation pointer, which is not owned here and is null until
 * set.
 */
#include "automation/IeAutomation.h"

namespace qk::ie {

namespace {
IBrowserAutomation* g_automation = nullptr;
}

void IeSetAutomation(IBrowserAutomation* automation) { g_automation = automation; }
IBrowserAutomation* IeAutomation() { return g_automation; }

}  // namespace qk::ie
