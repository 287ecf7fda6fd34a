/*
 * Reads a foreign password file into memory, settles its format and hands it to the matching
 * reader. A KeePass 2 database takes the longest path: the password and optional key file form a
 * composite key, the container is opened with it, and the XML inside is read with a stream that
 * unlocks its protected values. Plain XML and CSV go directly to their readers. Each failure ends
 * up as a code and a text in the returned record, with no exception thrown here for it.
 */
#include "interchange/ImportSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QXmlStreamReader>

#include <gcrypt.h>

#include <cctype>
#include <cstring>

#include "envelope/FileOps.h"
#include "interchange/CsvImport.h"
#include "interchange/KdbxContainer.h"
#include "interchange/KeePassXml.h"

namespace qk::interchange {

namespace {

constexpr off_t kMaxSourceBytes = 256 << 20;

// The whole file, or nullopt when it is not a readable regular file of a sane size.
std::optional<SecureBuffer> ReadWhole(const std::string& path, size_t limit = size_t(kMaxSourceBytes)) {
    // O_NONBLOCK lets the open of a FIFO return at once without waiting for a writer. The type is
    // then checked on the descriptor, so the check applies to the very file that was opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<SecureBuffer> out;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxSourceBytes) {
        // The limit shortens what is read, while the size test above looks at the whole file: a
        // limit of 8 on a 300 MiB file still gives nullopt.
        const size_t size = std::min(size_t(st.st_size), limit);
        SecureBuffer bytes = SecureBuffer::ForOverwrite(size);
        // A short read, as when the file shrinks meanwhile, gives nullopt and not a partial
        // buffer.
        if (ReadFully(fd, bytes.data(), size) == size) out = std::move(bytes);
    }
    ::close(fd);
    return out;
}

// True for zero bytes, so the caller has to check the length itself.
bool IsHex(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!std::isxdigit(p[i])) return false;
    return true;
}

// Two digits make one byte: "3F" gives 3 << 4 | 15, which is 63. An odd digit at the end is
// dropped.
SecureBuffer FromHex(const uint8_t* p, size_t n) {
    SecureBuffer out(n / 2);
    auto digit = [](uint8_t c) { return uint8_t(std::isdigit(c) ? c - '0' : (std::tolower(c) - 'a' + 10)); };
    for (size_t i = 0; i + 1 < n; i += 2) out[i / 2] = uint8_t(digit(p[i]) << 4 | digit(p[i + 1]));
    return out;
}

// A KeePass key file: XML (version 1: base64, version 2: hex), 32 raw bytes,
// 64 hexadecimal digits, or else the SHA-256 of the whole file.
std::optional<SecureBuffer> KeyFileKey(const std::string& path) {
    std::optional<SecureBuffer> file = ReadWhole(path, 16 << 20);
    if (!file) return std::nullopt;
    // The two fixed sizes are tested before any parsing. A 64-byte file with a character that is
    // not a hex digit goes on to the XML attempt.
    if (file->size() == 32) return file;
    if (file->size() == 64 && IsHex(file->data(), 64)) return FromHex(file->data(), 64);
    // fromRawData does not copy, so `file` has to outlive the reader.
    QXmlStreamReader xml(QByteArray::fromRawData(reinterpret_cast<const char*>(file->data()), qsizetype(file->size())));
    // Filled when the Version element comes by, so it must precede Data in the file. If it is
    // still empty at that point, the data is read as base64.
    QString version;
    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"Version")
            version = xml.readElementText();
        else if (xml.name() == u"Data") {
            QString text = xml.readElementText();
            // Hex digits may be written in groups over several lines, and FromHex does not skip
            // blanks, so white space is taken out first.
            text.remove(QLatin1Char(' ')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r')).remove(QLatin1Char('\t'));
            QByteArray latin = text.toLatin1();
            SecureBuffer key;
            if (version.startsWith(u"2"))
                key = FromHex(reinterpret_cast<const uint8_t*>(latin.constData()), size_t(latin.size()));
            else {
                QByteArray raw = QByteArray::fromBase64(latin);
                key.assign(raw.constData(), size_t(raw.size()));
                SecureWipe(raw.data(), size_t(raw.size()));
            }
            // The key file's key is a secret: no copy of it stays behind.
            SecureWipe(latin.data(), size_t(latin.size()));
            text.fill(QChar(0));
            return key;
        }
    }
    // Reached when the file is not well-formed XML or has no Data element, so an arbitrary file
    // can serve as a key file.
    SecureBuffer hash(32);
    gcry_md_hash_buffer(GCRY_MD_SHA256, hash.data(), file->data(), file->size());
    return hash;
}

bool LooksLikeXml(const SecureBuffer& bytes) {
    size_t i = 0;
    // A UTF-8 byte order mark and leading white space may stand before the first tag. A file with
    // nothing else in it is not taken for XML.
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) i = 3;
    while (i < bytes.size() && std::isspace(bytes[i])) ++i;
    return i < bytes.size() && bytes[i] == '<';
}

ImportFailure FromKdbx(KdbxResult result) {
    switch (result) {
    case KdbxResult::kOk:
        return ImportFailure::kNone;
    case KdbxResult::kNotKdbx:
        return ImportFailure::kUnknownFormat;
    case KdbxResult::kUnsupported:
        return ImportFailure::kUnsupported;
    case KdbxResult::kTooCostly:
        return ImportFailure::kTooCostly;
    case KdbxResult::kWrongKey:
        return ImportFailure::kWrongKey;
    case KdbxResult::kDamaged:
        return ImportFailure::kDamaged;
    }
    // The switch has no default, so a compiler can warn about an unhandled result. A value outside
    // the enumeration counts as damaged.
    return ImportFailure::kDamaged;
}

}  // namespace

std::optional<SourceFormat> ParseSourceFormat(const std::string& name) {
    if (name == "auto") return SourceFormat::kAuto;
    if (name == "kdbx") return SourceFormat::kKdbx;
    if (name == "csv") return SourceFormat::kCsv;
    if (name == "keepass-xml") return SourceFormat::kKeePassXml;
    return std::nullopt;
}

bool NeedsPassword(const std::string& path) {
    // A file that cannot be read gives false here, and the read error shows up later in
    // ReadImportSource.
    const std::optional<SecureBuffer> start = ReadWhole(path, 8);
    return start && LooksLikeKdbx(start->data(), start->size());
}

CImportRead ReadImportSource(const CImportRequest& request) {
    CImportRead read;
    std::optional<SecureBuffer> bytes = ReadWhole(request.path);
    if (!bytes) {
        read.failure = ImportFailure::kCannotRead;
        read.detail = "the file cannot be read (missing, not a regular file, or larger than 256 MiB)";
        return read;
    }
    SourceFormat format = request.format;
    // CSV has no mark of its own to test for, so it is what remains when the other two do not
    // match. A format named in the request skips these tests.
    if (format == SourceFormat::kAuto)
        format = LooksLikeKdbx(bytes->data(), bytes->size()) ? SourceFormat::kKdbx
                 : LooksLikeXml(*bytes)                      ? SourceFormat::kKeePassXml
                                                             : SourceFormat::kCsv;
    if (format == SourceFormat::kKdbx) {
        std::optional<SecureBuffer> keyFile;
        // A key file that was named but cannot be read stops the import here, since going on
        // without it would produce a different key and a misleading wrong-key answer.
        if (!request.keyFile.empty() && !(keyFile = KeyFileKey(request.keyFile))) {
            read.failure = ImportFailure::kCannotRead;
            read.detail = "the key file cannot be read";
            return read;
        }
        const SecureBuffer composite = KdbxCompositeKey(request.password, keyFile ? &*keyFile : nullptr);
        CKdbxContents contents;
        const Result<void> opened = OpenKdbx(bytes->data(), bytes->size(), composite, CKdbxLimits{}, contents);
        if (!opened) {
            read.failure = FromKdbx(KdbxCode(opened));
            read.detail = opened.Err().Text();
            return read;
        }
        // Secret values inside the XML have a second layer of encryption, whose stream id and key
        // come from the opened container. A null stream means that this protection is not known.
        std::unique_ptr<CProtectedStream> stream =
            CProtectedStream::Create(contents.innerStreamId, contents.innerStreamKey);
        if (!stream) {
            read.failure = ImportFailure::kUnsupported;
            read.detail = "unknown protection of the secret values";
            return read;
        }
        read.source.peer = "KeePass 2 (KDBX " + std::to_string(contents.majorVersion) + ")";
        // The container has already been opened with the right key, so XML that cannot be read
        // counts as damage. The same reader failing on a plain XML file below is reported as an
        // unknown format.
        if (!ReadKeePassXml(contents.xml, stream.get(), read.source, read.detail))
            read.failure = ImportFailure::kDamaged;
        return read;
    }
    if (format == SourceFormat::kKeePassXml) {
        read.source.peer = "KeePass 2 XML";
        if (!ReadKeePassXml(*bytes, nullptr, read.source, read.detail)) read.failure = ImportFailure::kUnknownFormat;
        return read;
    }
    const Result<void> csv = ReadCsvExport(bytes->data(), bytes->size(), read.source);
    if (!csv) {
        read.failure = ImportFailure::kUnknownFormat;
        read.detail = csv.Err().Text();
    }
    return read;
}

}  // namespace qk::interchange
