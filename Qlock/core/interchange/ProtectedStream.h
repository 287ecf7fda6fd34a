#pragma once
// The stream that protects a KeePass database's secret values: Salsa20
// (stream id 2) or ChaCha20 (id 3) keyed from the file's stream key. Values
// are revealed in document order, each by XOR with the next key-stream bytes.

#include <cstdint>
#include <memory>

#include "common/secure_buffer.h"

namespace qk::interchange {

class CProtectedStream {
public:
    // Nullptr for an unknown stream id.
    static std::unique_ptr<CProtectedStream> Create(uint32_t streamId, const SecureBuffer& key);
    ~CProtectedStream();
    CProtectedStream(const CProtectedStream&) = delete;
    CProtectedStream& operator=(const CProtectedStream&) = delete;

    // XORs the next key-stream bytes into `value` in place.
    void Reveal(SecureBuffer& value);

private:
    struct Handle;
    explicit CProtectedStream(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> m_handle;
};

}  // namespace qk::interchange
