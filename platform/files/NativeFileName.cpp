#include "platform/files/NativeFileName.h"

namespace {

constexpr char16_t EscapeBase = 0xDC00;

bool IsEscapedByte(QStringView name, qsizetype i)
{
    const char16_t unit = name[i].unicode();
    const bool afterHighSurrogate = i > 0 && QChar::isHighSurrogate(name[i - 1].unicode());
    return unit >= EscapeBase + 0x80 && unit <= EscapeBase + 0xFF && !afterHighSurrogate;
}

// Length of the valid UTF-8 sequence at pos, or 0 when the byte there starts
// none (the same rules as Qt's decoder: no overlong forms, no surrogates,
// nothing above U+10FFFF). Qt's decoder itself turns every such byte into
// U+FFFD without saying which byte it was, so the sequences are checked here.
qsizetype Utf8SequenceAt(QByteArrayView bytes, qsizetype pos)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80)
        return 1;
    qsizetype length;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (pos + length > bytes.size() || byte(pos + 1) < low || byte(pos + 1) > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i)
        if (byte(pos + i) < 0x80 || byte(pos + i) > 0xBF)
            return 0;
    return length;
}

// The bytes as text: each run of valid UTF-8 decoded, and each byte outside
// one handed to appendByte, which writes it into the text in its own form.
template <class AppendByte>
QString DecodeWith(QByteArrayView bytes, AppendByte appendByte)
{
    QString text;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype end = pos;
        qsizetype length = 0;
        while (end < bytes.size() && (length = Utf8SequenceAt(bytes, end)) > 0)
            end += length;
        if (pos == 0 && end == bytes.size())
            return QString::fromUtf8(bytes);  // the usual case: all valid
        text += QString::fromUtf8(bytes.sliced(pos, end - pos));
        if (end < bytes.size()) {
            appendByte(text, static_cast<unsigned char>(bytes[end]));
            ++end;
        }
        pos = end;
    }
    return text;
}

} // namespace

QString DecodeFileName(QByteArrayView bytes)
{
    return DecodeWith(bytes, [](QString &text, unsigned char byte) { text += QChar(char16_t(EscapeBase + byte)); });
}

QByteArray EncodeFileName(QStringView name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!IsEscapedByte(name, i))
            continue;
        bytes += name.sliced(start, i - start).toUtf8();
        bytes += char(name[i].unicode() - EscapeBase);
        start = i + 1;
    }
    bytes += name.sliced(start).toUtf8();
    return bytes;
}

QString DisplayFileName(QByteArrayView bytes)
{
    return DecodeWith(bytes, [](QString &text, unsigned char byte) {
        text += QStringLiteral("\\x") + QString::number(byte, 16).rightJustified(2, u'0').toUpper();
    });
}
