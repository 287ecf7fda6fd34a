#pragma once
// The one owner of whatever a C library hands out with its own free function:
// Xlib and XKB replies, xcb replies (free), displays and connections.

#include <memory>

namespace qk {

template <auto Free>
struct CFree {
    template <class T>
    void operator()(T* p) const {
        if (p) Free(p);
    }
};
template <class T, auto Free>
using CPtr = std::unique_ptr<T, CFree<Free>>;

}  // namespace qk
