#pragma once
// Every stored field of an entry, handed to a sink one by one, so that
// `show` and `export` present the same fields and a password is passed on
// as its wiping buffer, never as a plain copy.

#include <cstdint>
#include <string_view>

#include "common/secure_buffer.h"
#include "database/PwdItem.h"

namespace qk::cli {

class IFieldSink {
public:
    virtual ~IFieldSink() = default;
    virtual void Text(std::string_view name, std::string_view value) = 0;
    virtual void Number(std::string_view name, int64_t value) = 0;
    // A password: the sink decides whether it is shown.
    virtual void Secret(std::string_view name, const SecureBuffer& value) = 0;
    // A named list of items (the form elements of a web login).
    virtual void BeginList(std::string_view name) = 0;
    virtual void BeginItem() = 0;
    virtual void EndItem() = 0;
    virtual void EndList() = 0;
};

// "app", "web", "note", "recent".
const char* KindName(uint32_t kind);

// The entry's fields, starting with its kind and folder name.
void DescribeEntry(const CPwdItem& entry, std::string_view folder, IFieldSink& sink);

}  // namespace qk::cli
