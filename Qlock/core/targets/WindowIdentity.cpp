/*
 * Reads program path, title and input path from a live window and checks them against a stored
 * target block. WindowMatchesTarget builds a block from the live texts under the same match flags
 * and leaves the comparison to the fingerprints.
 */
#include "targets/WindowIdentity.h"

#include <cstdio>

#include "targets/TargetBlock.h"

namespace qk {

ControlIdTextResult ControlIdText(const IWindowSystem& ws, WindowHandle w) {
    ControlIdTextResult r;
    // A vanished window gets -1, which prints as "ffffffff"; id 10 prints as "000a".
    r.id = ws.IsWindow(w) ? ws.Control(w).id : -1;
    char text[16];
    std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(r.id));
    r.text = text;
    return r;
}

std::string WindowProgramPath(const IWindowSystem& ws, WindowHandle w) {
    if (!ws.IsWindow(w)) return {};
    return ws.ProgramPath(ws.TopLevelWindow(w));
}

std::string WindowTitle(const IWindowSystem& ws, WindowHandle w) {
    if (!ws.IsWindow(w)) return {};
    const WindowHandle frame = ws.FrameWindow(w);
    // The frame is a separate window, so it needs its own check even though w exists.
    if (!ws.IsWindow(frame)) return {};
    return ws.Title(frame);
}

std::string WindowInputPath(const IWindowSystem& ws, WindowHandle w) {
    if (!ws.IsWindow(w)) return {};
    const ControlIdentity control = ws.Control(w);
    char id[16];
    std::snprintf(id, sizeof id, "%04x", static_cast<unsigned>(control.id));
    return std::string(id) + "/" + control.className + "/" + ws.ClassName(ws.TopLevelWindow(w));
}

bool WindowMatchesTarget(const IWindowSystem& ws, WindowHandle w, uint16_t matchFlags,
                         std::span<const uint8_t> storedBlock, uint32_t entryFlags) {
    // Decided before the window is looked at, so flags 0 accept even a vanished window.
    if (matchFlags == 0) return true;
    if (!ws.IsWindow(w) || ws.OwnerContradicted(ws.TopLevelWindow(w))) return false;
    std::string program = WindowProgramPath(ws, w);
    // Without the full-path flag the live path shrinks to its file name, so the stored program
    // text must be a bare file name too.
    if (!(entryFlags & kEntryFullProgramPath)) program = ProgramFileName(program);
    const TargetBlock live = BuildTargetBlock(matchFlags, program, WindowTitle(ws, w), WindowInputPath(ws, w));
    return TargetsMatch(matchFlags, storedBlock, live);
}

}  // namespace qk
