/*
 * Keeps one process-wide layout pointer, atomic so that threads can swap and read it, with null
 * standing for the built-in US layout.
 */
#include "keyseq/KeyboardLayout.h"

#include <atomic>

#include "keyseq/UsKeyboardLayout.h"

namespace qk::keyseq {

namespace {
std::atomic<const IKeyboardLayout*> g_layout{nullptr};
}

void SetKeyboardLayout(const IKeyboardLayout* layout) { g_layout.store(layout); }

const IKeyboardLayout& CurrentKeyboardLayout() {
    const IKeyboardLayout* layout = g_layout.load();
    return layout ? *layout : UsKeyboardLayout();
}

}  // namespace qk::keyseq
