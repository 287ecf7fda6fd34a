/*
 * Decrypts an old-format file into memory, checks it and adds its records as entries of a new
 * folder. ConvertOldFile drives the attempts and changes the key between them; each attempt goes
 * through ImportOldFile, which turns the exceptions of ImportSteps into result codes. The same
 * reader class serves twice: over the file for the outer header and the encrypted block, then over
 * the decrypted block for the records.
 */
#include "oldformat/ImportOldFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "common/error_result.h"
#include "common/regular_file.h"
#include "common/resource_strings.h"
#include "common/result_codes.h"
#include "database/PwdAppItem.h"
#include "envelope/WordSum.h"
#include "oldformat/ArchiveReader.h"
#include "oldformat/OldFormatCodes.h"
#include "rsc/string_ids.h"

namespace qk::oldformat {

namespace {

constexpr size_t kFileBufferSize = 4096;
constexpr uint16_t kImportedEntryFlag = 0x0020;

// The file, read through a 4096-byte buffer; a read error is code 1.
class CFileSource final : public IArchiveSource {
public:
    explicit CFileSource(const std::string& path) {
        // A FIFO or a folder is no old-format file: refused before any read.
        const int fd = OpenRegularFile(path.c_str(), O_RDONLY);
        m_file = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
        // fclose closes the descriptor only once a stream owns it; when fdopen fails it has to be
        // closed here or it leaks.
        if (fd >= 0 && !m_file) ::close(fd);
        // setvbuf has to come before the first read from the stream.
        if (m_file) std::setvbuf(m_file, nullptr, _IOFBF, kFileBufferSize);
    }
    ~CFileSource() override {
        if (m_file) std::fclose(m_file);
    }
    CFileSource(const CFileSource&) = delete;
    CFileSource& operator=(const CFileSource&) = delete;

    bool IsOpen() const { return m_file != nullptr; }
    long long Size() const {
        struct stat st;
        return ::fstat(fileno(m_file), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
    }
    size_t Read(void* out, size_t n) override {
        const size_t got = std::fread(out, 1, n, m_file);
        // A short count without the error flag is the end of the file, which the archive reader
        // reports itself as code 7.
        if (got < n && std::ferror(m_file)) throw Error(kImportCannotRead);
        return got;
    }
    size_t Remaining() const override { return SIZE_MAX; }

private:
    FILE* m_file = nullptr;
};

void Fail(uint32_t code) { throw Error(static_cast<int32_t>(code)); }

// Header, block length and the encrypted block of the file.
SecureBuffer ReadEncryptedBlock(const std::string& path) {
    CFileSource file(path);
    if (!file.IsOpen()) Fail(kImportCannotRead);
    const long long size = file.Size();
    if (size < 0) Fail(kImportCannotRead);
    // Without this test an empty file would fail on its first length byte, with code 7 instead of
    // code 2.
    if (size == 0) Fail(kImportNotOldFormat);

    CArchiveReader archive(file);
    const std::string expected = LoadString(ids::kOldFormatHeader) + '\x1A';
    // The length is compared before the text is read, so the prefix of a foreign file never
    // decides how much is read or allocated.
    if (archive.ReadStringLength() != expected.size()) Fail(kImportNotOldFormat);
    std::string header(expected.size(), '\0');
    archive.ReadBytes(header.data(), header.size());
    if (header != expected) Fail(kImportNotOldFormat);

    const uint32_t length = archive.ReadU32();
    // The file source cannot tell how many bytes are left, so this limit is what bounds the
    // allocation below.
    if (length > kMaxOldBlockLength) Fail(kImportNotOldFormat);
    SecureBuffer block(length);
    if (length) archive.ReadBytes(block.data(), length);
    return block;
}

std::unique_ptr<CPwdAppItem> ReadRecord(CArchiveReader& archive) {
    auto item = std::make_unique<CPwdAppItem>();
    archive.ReadU32();  // reserved
    // Only the low 16 bits are kept, and 0x0020 is added: 0x00010003 becomes 0x0023.
    item->SetFlags(static_cast<uint16_t>((archive.ReadU32() & 0xFFFF) | kImportedEntryFlag));
    item->SetName(archive.ReadString());
    item->SetUserName(archive.ReadString());
    item->SetPassword(archive.ReadSecretString(), true);
    item->SetKeySequence(archive.ReadString());
    item->SetMatchFlags(static_cast<uint16_t>(archive.ReadU32() & 0xFFFF));
    const uint32_t targetLength = archive.ReadU32();
    // The block reader stops at the block's end however short it is.
    const std::vector<uint8_t> target = archive.ReadBlock(targetLength);
    item->SetTargetBlock(target);
    return item;
}

void ImportSteps(CPwdDatabase& db, CPwdCipher& cipher, IStorageUi& ui, const std::string& path) {
    if (!cipher.HasKey()) {
        SecureBuffer password;
        if (!ui.PromptPassword(password)) Fail(kImportCancelled);
        cipher.SetKey(password);
    }

    SecureBuffer block = ReadEncryptedBlock(path);
    if (!cipher.Decrypt(block.data(), block.size(), CPwdCipher::kTwofish)) Fail(kImportDecryptRefused);
    // Decrypting with a wrong key can still succeed and yield noise, so the word sum and then the
    // inner header decide whether the key was right. Both tests come before the folder is created,
    // so an attempt that fails on its key adds nothing to the database and can be repeated.
    if (storage::WordSum(block.data(), block.size()) != 0) Fail(kImportWrongKey);

    CMemorySource memory(block.data(), block.size());
    CArchiveReader archive(memory);
    if (archive.ReadString() != LoadString(ids::kOldFormatInnerHeader) + '\x1A') Fail(kImportWrongKey);
    if (archive.ReadU32() != kOldFormatVersion) Fail(kImportBadVersion);
    const uint32_t count = archive.ReadU32();

    std::string name = "Import";
    while (!db.IsNameUnique(name, kKindApp, nullptr, 0)) CPwdDatabase::NextUniqueName(name);
    CPwdFolder* folder = db.CreateFolder(kKindApp, name, false, -1);
    if (!folder) Fail(kImportCannotAdd);
    folder->SetFlags(static_cast<uint16_t>(folder->Flags() | kFolderExpanded));

    // The count covers slots, not entries: a slot whose first byte is 0 has no record after it. A
    // count larger than the data ends in code 7, because the memory source knows where it ends.
    for (uint32_t i = 0; i < count; ++i) {
        if (archive.ReadU8() == 0) continue;  // an empty slot
        std::unique_ptr<CPwdItem> entry = ReadRecord(archive);
        if (!db.AddEntry(folder->Id(), std::move(entry))) Fail(kImportCannotAdd);
    }
}

}  // namespace

Result<void> ImportOldFile(CPwdDatabase& db, CPwdCipher& cipher, IStorageUi& ui, const std::string& path) {
    try {
        ImportSteps(db, cipher, ui, path);
    } catch (const Error& e) {
        return e;
    } catch (...) {
        // Anything that is not an Error, such as a failed allocation, becomes a read failure, so
        // the caller sees a result and no exception.
        return Error(kImportReadFailed);
    }
    return {};
}

Result<void> ConvertOldFile(CDbLock& lock, CPwdCipher& cipher, IStorageUi& ui, const std::string& path) {
    if (!cipher.HasKey()) cipher.SetKey(std::string_view());
    uint32_t code = kImportDone;
    // Only the two codes that point to the key go round again, and the third such failure leaves
    // the loop, so there are at most three attempts.
    for (int keyFailures = 0;;) {
        {
            // Taken anew for each attempt and out of scope before the key is changed. A password
            // prompt inside the attempt runs while it is held.
            CDbAccess access(lock);
            if (!access) return Error(kOtherLoadFailure);
            code = static_cast<uint32_t>(ImportOldFile(*access.Db(), cipher, ui, path).Code());
        }
        if (code == kImportDone) return {};
        if (code != kImportDecryptRefused && code != kImportWrongKey) break;
        // The key in force failed: try the default passphrase, then ask.
        ++keyFailures;
        if (keyFailures == 1) {
            cipher.SetKey(std::string_view());
        } else if (keyFailures == 2) {
            // With no key in force, ImportSteps asks the user for the password on the next
            // attempt.
            cipher.ClearKey();
        } else {
            break;
        }
    }
    switch (code) {
    case kImportCannotRead:
    case kImportBadVersion:
    case kImportReadFailed:
    case kImportCannotAdd:
        return Error(kNotDatabaseFile);
    case kImportWrongKey:
    case kImportCancelled:
        return Error(kWrongPasswordOrDamaged);
    default:
        return Error(kOtherLoadFailure);
    }
}

}  // namespace qk::oldformat
