#include "envelope/FileEnvelope.h"

#include <fcntl.h>
#include <unistd.h>

#include <string_view>

#include "common/little_endian.h"
#include "common/my_exception.h"
#include "common/resource_strings.h"
#include "common/result_codes.h"
#include "database/PwdDatabase.h"
#include "envelope/AtomicFileWriter.h"
#include "envelope/EnvelopeCodec.h"
#include "envelope/FileOps.h"
#include "envelope/InternalError.h"
#include "envelope/StorageIds.h"
#include "rsc/string_ids.h"
#include "stream/PwdStream.h"

namespace qk::storage {

namespace {

constexpr int32_t kOldFormatDeclined = -1;

class CReadFile {
public:
    explicit CReadFile(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~CReadFile() {
        if (m_fd >= 0) ::close(m_fd);
    }
    CReadFile(const CReadFile&) = delete;
    CReadFile& operator=(const CReadFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // Reads up to n bytes; the count that arrived.
    size_t Read(void* out, size_t n) { return ReadFully(m_fd, out, n); }
    bool ReadExactly(void* out, size_t n) { return Read(out, n) == n; }
    bool ReadU32(uint32_t& v) {
        uint8_t b[4];
        if (!ReadExactly(b, 4)) return false;
        v = qk::GetLe32(b);
        return true;
    }
    bool Rewind() { return ::lseek(m_fd, 0, SEEK_SET) == 0; }

private:
    int m_fd;
};

void RequireFormat(bool ok) {
    if (!ok) throw CMyException(kNotDatabaseFile);
}

// The old format starts with an archive string: a one-byte length, then the
// text of string 1006 and 0x1A.
bool IsOldFormat(CReadFile& file) {
    const std::string header = LoadString(ids::kOldFormatHeader) + '\x1A';
    uint8_t length = 0;
    if (file.Read(&length, 1) != 1 || length != header.size()) return false;
    std::string read(header.size(), '\0');
    return file.ReadExactly(read.data(), read.size()) && read == header;
}

int32_t LoadSteps(CStorageContext& context, const std::string& path) {
    if (!context.cipher.HasKey()) {
        SecureBuffer password;
        if (!context.ui.PromptPassword(password)) return kOpenPromptCancelled;
        context.cipher.SetKey(password);
    }

    CReadFile file(path);
    RequireFormat(file.IsOpen());

    if (IsOldFormat(file)) {
        if (!context.ui.AskYesNo(ids::kMsgConvertOldFormat)) return kOldFormatDeclined;
        return context.oldFormat ? context.oldFormat->ConvertOldFile(path) : kOtherLoadFailure;
    }

    const std::string header = DatabaseFileHeader();
    uint32_t headerLength = 0, padded = 0, compressed = 0, plain = 0;
    RequireFormat(file.Rewind() && file.ReadU32(headerLength) && headerLength == header.size());
    std::string headerRead(header.size(), '\0');
    RequireFormat(file.ReadExactly(headerRead.data(), headerRead.size()) && headerRead == header);
    RequireFormat(file.ReadU32(padded) && file.ReadU32(compressed) && file.ReadU32(plain));
    // 64-bit arithmetic: C + 4 must not wrap. P is a whole number of cipher blocks.
    RequireFormat(uint64_t(compressed) + 4 <= padded && padded <= kMaxPaddedLength && plain <= kMaxPlainLength &&
                  padded % 16 == 0);
    SecureBuffer block = SecureBuffer::ForOverwrite(padded);
    RequireFormat(file.ReadExactly(block.data(), padded));

    const SecureBuffer stream = OpenBlock(context.cipher, context.ui, block, compressed, plain);
    block.clear();

    // Parsed into a scratch database, so that a damaged stream loses nothing;
    // after the swap it holds the old contents, freed once the lock is released.
    CPwdDatabase loaded;
    CPwdStream reader(stream.data(), stream.size());
    // A stream whose folder records contradict their sections is damaged.
    if (!loaded.Load(reader)) throw CMyException(kWrongPasswordOrDamaged);

    CDbAccess access(context.lock);
    if (!access) RaiseInternalError(context.ui, kLocLoadLockBusy);
    access->SwapFolders(loaded);
    access->SetPath(path);
    access->SetModified(0, true);
    return kOk;
}

int32_t SaveSteps(CStorageContext& context, const std::string& path, bool sizeOnly, uint32_t* sizeOut) {
    CPwdStream writer;
    {
        CDbAccess access(context.lock);
        if (!access) RaiseInternalError(context.ui, kLocSaveLockBusy);
        access->Save(writer);
    }
    // A file beyond the limits could never be opened again: refuse it and
    // keep the previous file.
    if (writer.Size() > kMaxPlainLength) return kSaveFailure;

    if (!context.cipher.HasKey()) {
        if (sizeOnly) {
            context.cipher.SetKey(std::string_view());
        } else {
            SecureBuffer password;
            if (!context.ui.PromptPassword(password)) return kSavePromptCancelled;
            context.cipher.SetKey(password);
        }
    }

    const CSealedBlock block = SealStream(context.cipher, context.ui, writer.Buffer(), writer.Size());
    if (block.encrypted.size() > kMaxPaddedLength) return kSaveFailure;
    if (sizeOnly) {
        if (sizeOut) *sizeOut = FileImageSize(block);
        return kOk;
    }

    CAtomicFileWriter file(path, context.fileOps);
    const std::vector<uint8_t> image = FileImage(block);
    if (!file.Open() || !file.Write(image.data(), image.size()) || !file.Commit()) return kSaveFailure;

    CDbAccess access(context.lock);
    if (!access) RaiseInternalError(context.ui, kLocSaveLockBusyAfterWrite);
    access->SetPath(path);
    access->SetModified(0, true);
    return kOk;
}

}  // namespace

int32_t LoadFile(CStorageContext& context, const std::string& path) {
    int32_t result;
    try {
        result = LoadSteps(context, path);
    } catch (const CMyException& e) {
        result = e.Code();
    } catch (...) {
        result = kOtherLoadFailure;
    }
    if (context.notifyViews) context.notifyViews();
    return result;
}

int32_t SaveFile(CStorageContext& context, const std::string& path, bool sizeOnly, uint32_t* sizeOut) {
    try {
        return SaveSteps(context, path, sizeOnly, sizeOut);
    } catch (const CMyException& e) {
        return e.Code();
    } catch (...) {
        return kSaveFailure;
    }
}

}  // namespace qk::storage
