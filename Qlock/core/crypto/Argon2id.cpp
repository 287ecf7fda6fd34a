/*
 * Derives a key through libgcrypt's open, compute and final steps, with the jobs run on threads
 * when there is more than one lane. The handle wrapper closes the context on every return, and the
 * thread list lives in Argon2's own frame for the length of the computation.
 */
#include "crypto/Argon2id.h"

#include <gcrypt.h>

#include <thread>
#include <vector>

#include "crypto/GcryptRuntime.h"

namespace qk::crypto {

namespace {

// libgcrypt hands out one job per lane and segment; each runs on a thread.
struct CJobThreads {
    std::vector<std::thread> threads;

    static int Dispatch(void* context, gcry_kdf_job_fn_t job, void* priv) {
        auto* self = static_cast<CJobThreads*>(context);
        // An exception must not pass through libgcrypt's C frames, and each job has to run for the
        // result to be right.
        try {
            self->threads.emplace_back(job, priv);
        } catch (...) {
            job(priv);  // no thread to be had: run it here
        }
        return 0;
    }
    static int WaitAll(void* context) {
        auto* self = static_cast<CJobThreads*>(context);
        // A thread still joinable when its object is destroyed would end the program, so each is
        // joined before the list is emptied for the next batch.
        for (std::thread& thread : self->threads) thread.join();
        self->threads.clear();
        return 0;
    }
};

class CKdfHandle {
public:
    ~CKdfHandle() {
        if (m_handle) gcry_kdf_close(m_handle);
    }
    gcry_kdf_hd_t* out() { return &m_handle; }
    gcry_kdf_hd_t get() const { return m_handle; }

private:
    gcry_kdf_hd_t m_handle = nullptr;
};

}  // namespace

bool Argon2(Argon2Type type, const Argon2Input& input, const Argon2Cost& cost, size_t tagLength, SecureBuffer& tag) {
    EnsureGcrypt();
    // Read by position: tag length, passes, memory, lanes.
    const unsigned long params[4] = {tagLength, cost.passes, cost.memoryKiB, cost.lanes};
    CKdfHandle kdf;
    if (gcry_kdf_open(kdf.out(), GCRY_KDF_ARGON2, type == Argon2Type::kArgon2d ? GCRY_KDF_ARGON2D : GCRY_KDF_ARGON2ID,
                      params, 4, input.password, input.passwordLength, input.salt, input.saltLength, input.secret,
                      input.secretLength, input.associated, input.associatedLength) != 0)
        return false;
    CJobThreads jobs;
    const gcry_kdf_thread_ops_t ops{&jobs, &CJobThreads::Dispatch, &CJobThreads::WaitAll};
    if (gcry_kdf_compute(kdf.get(), cost.lanes > 1 ? &ops : nullptr) != 0) return false;
    // Up to here a failure leaves the caller's tag as it was.
    tag = SecureBuffer(tagLength);
    return gcry_kdf_final(kdf.get(), tagLength, tag.data()) == 0;
}

}  // namespace qk::crypto
