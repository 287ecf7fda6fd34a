/*
 * Turns a typed value into one line of text and back, choosing the prefix by the type and by
 * whether the bytes survive the shorter form. Encoding falls back to hex digits when a number is
 * not four bytes long or a text would not read back unchanged. Decoding tests the prefixes in turn
 * and takes whatever it cannot parse as text.
 */
#include "IniValueCodec.h"

#include <QByteArray>
#include <algorithm>

#include "common/little_endian.h"

namespace qk {

namespace {

const QString kDwordPrefix = QStringLiteral("dword:");
const QString kTextPrefix = QStringLiteral("sz:");
const QString kBinaryPrefix = QStringLiteral("hex:");

QByteArray Bytes(const std::vector<uint8_t>& data) {
    return QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
}

std::vector<uint8_t> Vector(const QByteArray& bytes) { return {bytes.begin(), bytes.end()}; }

// A text that reads back byte for byte: one terminating zero, no other, valid UTF-8.
bool IsPlainText(const std::vector<uint8_t>& data) {
    if (data.empty() || data.back() != 0) return false;
    // The first zero must be the last byte: 61 00 passes, while 61 00 62 00 is written as hex.
    if (std::find(data.begin(), data.end() - 1, uint8_t{0}) != data.end() - 1) return false;
    QByteArray body = Bytes(data).chopped(1);
    return QString::fromUtf8(body).toUtf8() == body;
}

}  // namespace

QString EncodeIniValue(const StoredValue& value) {
    if (value.type == ValueType::kNumber && value.data.size() == 4) {
        const uint32_t n = GetLe32(value.data.data());
        // Padded to eight digits: the bytes 2a 00 00 00 are n = 42 and give dword:0000002a.
        return kDwordPrefix + QStringLiteral("%1").arg(n, 8, 16, QLatin1Char('0'));
    }
    if (value.type == ValueType::kText && IsPlainText(value.data))
        return kTextPrefix + QString::fromUtf8(Bytes(value.data).chopped(1));
    QString hex = QString::fromLatin1(Bytes(value.data).toHex());
    if (value.type == ValueType::kBinary) return kBinaryPrefix + hex;
    // The type goes out in decimal, which is how DecodeIniValue reads it.
    return QStringLiteral("hex(%1):").arg(static_cast<uint32_t>(value.type)) + hex;
}

StoredValue DecodeIniValue(const QString& text) {
    if (text.startsWith(kDwordPrefix)) {
        bool ok = false;
        uint32_t n = text.mid(kDwordPrefix.size()).toUInt(&ok, 16);
        // A bad number such as dword:xyz falls through to the end and is returned as text, prefix
        // included.
        if (ok) {
            StoredValue number{ValueType::kNumber, std::vector<uint8_t>(4)};
            PutLe32(number.data.data(), n);
            return number;
        }
    } else if (text.startsWith(kTextPrefix)) {
        QByteArray bytes = text.mid(kTextPrefix.size()).toUtf8();
        bytes.append('\0');
        return {ValueType::kText, Vector(bytes)};
    } else if (text.startsWith(kBinaryPrefix)) {
        return {ValueType::kBinary, Vector(QByteArray::fromHex(text.mid(kBinaryPrefix.size()).toLatin1()))};
    } else if (text.startsWith(QStringLiteral("hex("))) {
        qsizetype close = text.indexOf(QStringLiteral("):"));
        bool ok = false;
        // In hex(7):0a00 close is 5, so the type is mid(4, 1) = 7; hex(): has close 4 and no type.
        uint32_t type = close > 4 ? text.mid(4, close - 4).toUInt(&ok) : 0;
        if (ok) return {static_cast<ValueType>(type), Vector(QByteArray::fromHex(text.mid(close + 2).toLatin1()))};
    }
    QByteArray bytes = text.toUtf8();
    bytes.append('\0');
    return {ValueType::kText, Vector(bytes)};
}

}  // namespace qk
