#include "envelope/FileEnvelope.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

#include "common/little_endian.h"
#include "common/regular_file.h"
#include "crypto/AesGcm.h"
#include "crypto/RandomBytes.h"
#include "common/error_result.h"
#include "common/resource_strings.h"
#include "common/result_codes.h"
#include "database/PwdDatabase.h"
#include "envelope/AtomicFileWriter.h"
#include "envelope/EnvelopeCodec.h"
#include "envelope/FileOps.h"
#include "envelope/FileSafety.h"
#include "envelope/HardenedCodec.h"
#include "envelope/InternalError.h"
#include "envelope/KdfCost.h"
#include "envelope/StorageIds.h"
#include "rsc/string_ids.h"
#include "stream/PwdStream.h"

namespace qk::storage {

namespace {

constexpr int32_t kOldFormatDeclined = -1;
// Header, digest and tag of a hardened file, beyond its compressed stream.
constexpr size_t kMaxHardenedOverhead = 4096;

// Why a save was refused before anything was written.
std::string TooLarge() { return "the entries take more room than the 1 MiB a database file holds"; }

class CReadFile {
public:
    explicit CReadFile(const std::string& path)
        : m_fd(qk::OpenRegularFile(path.c_str(), O_RDONLY)), m_error(m_fd < 0 ? errno : 0) {}
    ~CReadFile() {
        if (m_fd >= 0) ::close(m_fd);
    }
    CReadFile(const CReadFile&) = delete;
    CReadFile& operator=(const CReadFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // Why the open failed, for the message.
    std::string Why() const { return m_error == EINVAL ? "not a regular file" : std::strerror(m_error); }
    int Fd() const { return m_fd; }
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
    bool Append(std::vector<uint8_t>& out, size_t n) {
        const size_t start = out.size();
        out.resize(start + n);
        return ReadExactly(out.data() + start, n);
    }

private:
    int m_fd;
    int m_error;
};

void RequireFormat(bool ok) {
    if (!ok) throw Error(kNotDatabaseFile);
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

// Parsed into a scratch database, so that a damaged stream loses nothing;
// after the swap it holds the old contents, freed once the lock is released.
void InstallStream(CStorageContext& context, const SecureBuffer& stream, const std::string& path, int32_t damaged) {
    CPwdDatabase loaded;
    CPwdStream reader(stream.data(), stream.size());
    // A stream whose folder records contradict their sections is damaged.
    if (!loaded.Load(reader)) throw Error(damaged);

    CDbAccess access(context.lock);
    if (!access) RaiseInternalError(context.ui, kLocLoadLockBusy);
    access->SwapFolders(loaded);
    access->SetPath(path);
    access->SetModified(0, true);
}

// The key of a hardened file: the one in force when it was derived for this
// file's salt and cost (a file saved in this session), else a derivation from
// the passphrase in force. A file marked as protected by the default
// passphrase is only tried with it, and the default passphrase only on such a
// file, so the usual first try of an open costs no derivation.
std::optional<CHardenedKey> KeyForFile(CPwdCipher& cipher, const CHardenedHeader& header) {
    const bool fileUsesDefault = (header.flags & kFlagDefaultPassphrase) != 0;
    if (const CHardenedKey* inForce = cipher.HardenedKey()) {
        if (KeyMatches(*inForce, header)) return *inForce;
        return std::nullopt;
    }
    if (cipher.Passphrase().empty() || cipher.UsesDefaultPassphrase() != fileUsesDefault) return std::nullopt;
    CHardenedKey key;
    if (!DeriveHardenedKey(cipher.Passphrase(), header.salt, header.cost, fileUsesDefault, key))
        throw Error(kOtherLoadFailure);
    if (!KeyMatches(key, header)) return std::nullopt;
    return key;
}

Result<void> LoadHardened(CStorageContext& context, CReadFile& file, const std::string& path) {
    CHardenedHeader header;
    // The length and text, as checked; the fields follow as they are read.
    const std::string text = HardenedFileHeader();
    std::vector<uint8_t> associated;
    AppendLe32(associated, uint32_t(text.size()));
    associated.insert(associated.end(), text.begin(), text.end());
    size_t saltLength = 0;
    RequireFormat(file.Append(associated, kCostFieldsSize));
    RequireFormat(ReadCostFields(associated.data() + associated.size() - kCostFieldsSize, header, saltLength));
    const size_t tailStart = associated.size();
    RequireFormat(file.Append(associated, TailFieldsSize(saltLength)));
    RequireFormat(ReadTailFields(associated.data() + tailStart, saltLength, header));
    // The header as written from the fields read must be the header read: this
    // checks its digest, so a damaged salt or cost is not taken for a wrong password.
    if (WriteHardenedHeader(header) != associated) throw Error(kFileDamaged);

    SecureBuffer sealed = SecureBuffer::ForOverwrite(size_t(header.compressedLength) + crypto::kGcmTagSize);
    RequireFormat(file.ReadExactly(sealed.data(), sealed.size()));

    std::optional<CHardenedKey> key = KeyForFile(context.cipher, header);
    if (!key) throw Error(kWrongPasswordOrDamaged);
    const SecureBuffer stream = OpenHardened(*key, header, associated, sealed);
    sealed.clear();
    InstallStream(context, stream, path, kFileDamaged);
    context.cipher.AdoptHardenedKey(std::move(*key));
    if (context.loadedFormat) *context.loadedFormat = FileFormat::kHardened;
    return {};
}

Result<void> LoadSteps(CStorageContext& context, const std::string& path) {
    if (!context.cipher.HasKey()) {
        SecureBuffer password;
        if (!context.ui.PromptPassword(password)) return Error(kOpenPromptCancelled);
        context.cipher.SetKey(password);
    }

    CReadFile file(path);
    if (!file.IsOpen()) return Error(kNotDatabaseFile, path + ": " + file.Why());
    RemoveStaleSaveCopies(path);
    WarnOnceIfOthersCanChange(file.Fd(), path, context.ui);

    if (IsOldFormat(file)) {
        if (!context.ui.AskYesNo(ids::kMsgConvertOldFormat)) return Error(kOldFormatDeclined);
        if (!context.oldFormat) return Error(kOtherLoadFailure);
        return context.oldFormat->ConvertOldFile(path);
    }

    // Both headers have the same length; the text tells the formats apart.
    const std::string header = DatabaseFileHeader();
    const std::string hardenedHeader = HardenedFileHeader();
    uint32_t headerLength = 0, padded = 0, compressed = 0, plain = 0;
    RequireFormat(file.Rewind() && file.ReadU32(headerLength) && headerLength == header.size());
    std::string headerRead(header.size(), '\0');
    RequireFormat(file.ReadExactly(headerRead.data(), headerRead.size()));
    if (headerRead == hardenedHeader) return LoadHardened(context, file, path);
    RequireFormat(headerRead == header);
    RequireFormat(file.ReadU32(padded) && file.ReadU32(compressed) && file.ReadU32(plain));
    // 64-bit arithmetic: C + 4 must not wrap. P is a whole number of cipher blocks.
    RequireFormat(uint64_t(compressed) + 4 <= padded && padded <= kMaxPaddedLength && plain <= kMaxPlainLength &&
                  padded % 16 == 0);
    SecureBuffer block = SecureBuffer::ForOverwrite(padded);
    RequireFormat(file.ReadExactly(block.data(), padded));

    const SecureBuffer stream = OpenBlock(context.cipher, context.ui, block, compressed, plain);
    block.clear();
    InstallStream(context, stream, path, kWrongPasswordOrDamaged);
    if (context.loadedFormat) *context.loadedFormat = FileFormat::kClassic;
    return {};
}

// A new salt, and the cost of this machine (the floor for the public default
// passphrase, where a slow derivation buys nothing).
void AdoptNewHardenedKey(CPwdCipher& cipher) {
    std::vector<uint8_t> salt(kSaltSize);
    crypto::FillNonceBytes(salt.data(), salt.size());
    const bool usesDefault = cipher.UsesDefaultPassphrase();
    const crypto::Argon2Cost cost = NewKeyKdfCost(usesDefault);
    CHardenedKey key;
    if (!DeriveHardenedKey(cipher.Passphrase(), salt, cost, usesDefault, key)) throw Error(kSaveFailure);
    cipher.AdoptHardenedKey(std::move(key));
}

Result<void> SaveSteps(CStorageContext& context, const std::string& path, bool sizeOnly, uint32_t* sizeOut) {
    CPwdStream writer;
    {
        CDbAccess access(context.lock);
        if (!access) RaiseInternalError(context.ui, kLocSaveLockBusy);
        access->Save(writer);
    }
    // A file beyond the limits could never be opened again: refuse it and
    // keep the previous file.
    if (writer.Size() > kMaxPlainLength) return Error(kSaveFailure, TooLarge());

    if (!context.cipher.HasKey() && !sizeOnly) {
        SecureBuffer password;
        if (!context.ui.PromptPassword(password)) return Error(kSavePromptCancelled);
        context.cipher.SetKey(password);
    }

    std::vector<uint8_t> image;
    if (context.saveFormat == FileFormat::kHardened) {
        if (sizeOnly) {
            // No key is needed (nor derived) to know the size.
            if (sizeOut) *sizeOut = HardenedImageSize(context.ui, writer.Buffer(), writer.Size(), kSaltSize);
            return {};
        }
        if (!context.cipher.HardenedKey()) AdoptNewHardenedKey(context.cipher);
        image = SealHardened(*context.cipher.HardenedKey(), context.ui, writer.Buffer(), writer.Size());
        if (image.size() > kMaxPaddedLength + kMaxHardenedOverhead) return Error(kSaveFailure, TooLarge());
    } else {
        if (!context.cipher.HasKey() && sizeOnly) context.cipher.SetKey(std::string_view());
        // A hardened key cannot write a classic file: the passphrase behind it is gone.
        if (context.cipher.KeyText().empty()) return Error(kSaveFailure);
        const CSealedBlock block = SealStream(context.cipher, context.ui, writer.Buffer(), writer.Size());
        if (block.encrypted.size() > kMaxPaddedLength) return Error(kSaveFailure, TooLarge());
        if (sizeOnly) {
            if (sizeOut) *sizeOut = FileImageSize(block);
            return {};
        }
        image = FileImage(block);
    }

    CAtomicFileWriter file(path, context.fileOps);
    if (!file.Open() || !file.Write(image.data(), image.size()) || !file.Commit()) {
        const int error = errno;  // of the step that failed: a full disk, a read-only file
        return Error(kSaveFailure, path + ": " + std::strerror(error));
    }

    CDbAccess access(context.lock);
    if (!access) RaiseInternalError(context.ui, kLocSaveLockBusyAfterWrite);
    access->SetPath(path);
    access->SetModified(0, true);
    return {};
}

}  // namespace

Result<void> LoadFile(CStorageContext& context, const std::string& path) {
    Result<void> result;
    try {
        result = LoadSteps(context, path);
    } catch (const Error& e) {
        result = e;
    } catch (...) {
        result = Error(kOtherLoadFailure);
    }
    if (context.notifyViews) context.notifyViews();
    return result;
}

Result<void> SaveFile(CStorageContext& context, const std::string& path, bool sizeOnly, uint32_t* sizeOut) {
    try {
        return SaveSteps(context, path, sizeOnly, sizeOut);
    } catch (const Error& e) {
        return e;
    } catch (...) {
        return Error(kSaveFailure);
    }
}

}  // namespace qk::storage
