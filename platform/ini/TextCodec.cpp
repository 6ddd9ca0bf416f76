#include "platform/ini/TextCodec.h"

#include <QStringDecoder>
#include <iconv.h>
#include <cerrno>

namespace {

// glibc's name for the Windows flavour of Shift-JIS (with the NEC and IBM
// extensions that the Windows program could write).
constexpr const char *Cp932Name = "CP932";

QString DecodeUtf8(QByteArrayView bytes, bool *clean = nullptr)
{
    // Keep a leading U+FEFF as a character: the file's BOM is handled by the
    // caller, and anything else at the start of a value is the value's.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (clean)
        *clean = !decoder.hasError();
    return text;
}

// Code units as they stand (Qt's decoder would replace unpaired surrogates,
// and the file's bytes must survive a read and a write).
QString DecodeUtf16(QByteArrayView bytes, bool bigEndian, bool *clean)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const unsigned char first = data[2 * i], second = data[2 * i + 1];
        text[i] = QChar(char16_t(bigEndian ? (first << 8) | second : (second << 8) | first));
    }
    if (bytes.size() % 2)
        text += QChar::ReplacementCharacter;
    if (clean)
        *clean = bytes.size() % 2 == 0;
    return text;
}

QByteArray EncodeUtf16(QStringView text, bool bigEndian)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        bytes[2 * i + (bigEndian ? 0 : 1)] = char(unit >> 8);
        bytes[2 * i + (bigEndian ? 1 : 0)] = char(unit & 0xFF);
    }
    return bytes;
}

} // namespace

void TextCodec::IconvCloser::operator()(void *handle) const
{
    iconv_close(static_cast<iconv_t>(handle));
}

TextCodec::IconvHandle TextCodec::Open(const char *to, const char *from)
{
    iconv_t handle = iconv_open(to, from);
    if (handle == reinterpret_cast<iconv_t>(-1))
        return {};
    return IconvHandle(handle);
}

TextCodec::TextCodec(TextEncoding encoding) : FEncoding(encoding) {}

TextCodec::~TextCodec() = default;

QString TextCodec::Decode(QByteArrayView bytes, bool *clean)
{
    switch (FEncoding) {
    case TextEncoding::Utf8:
        return DecodeUtf8(bytes, clean);
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be:
        return DecodeUtf16(bytes, FEncoding == TextEncoding::Utf16Be, clean);
    case TextEncoding::Cp932:
        break;
    }
    return DecodeCp932(bytes, clean);
}

QString TextCodec::DecodeCp932(QByteArrayView bytes, bool *clean)
{
    if (clean)
        *clean = true;
    if (!FDecoder)
        FDecoder = Open("UTF-8", Cp932Name);
    if (!FDecoder) {
        if (clean)
            *clean = bytes.isEmpty();
        return QString(bytes.size(), QChar::ReplacementCharacter);
    }

    auto *handle = static_cast<iconv_t>(FDecoder.get());
    iconv(handle, nullptr, nullptr, nullptr, nullptr);  // fresh shift state
    // One CP932 byte never becomes more than three UTF-8 bytes.
    QByteArray out(bytes.size() * 3 + 4, Qt::Uninitialized);
    // iconv's input is not const in its signature; it does not write to it.
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char *outPos = out.data();
    size_t outLeft = size_t(out.size());
    QString text;
    while (inLeft > 0) {
        if (iconv(handle, &in, &inLeft, &outPos, &outLeft) != size_t(-1))
            break;
        if (errno == E2BIG)
            break;  // cannot happen with the size above; stop rather than loop
        // EILSEQ or EINVAL (a lead byte at the end): that byte is not text.
        text += DecodeUtf8(QByteArrayView(out.data(), outPos - out.data()));
        text += QChar::ReplacementCharacter;
        if (clean)
            *clean = false;
        ++in;
        --inLeft;
        outPos = out.data();
        outLeft = size_t(out.size());
    }
    text += DecodeUtf8(QByteArrayView(out.data(), outPos - out.data()));
    return text;
}

std::optional<QByteArray> TextCodec::Encode(QStringView text)
{
    if (FEncoding == TextEncoding::Utf16Le || FEncoding == TextEncoding::Utf16Be)
        return EncodeUtf16(text, FEncoding == TextEncoding::Utf16Be);
    if (FEncoding == TextEncoding::Utf8) {
        QByteArray bytes = text.toUtf8();
        // An unpaired surrogate has no UTF-8 form; Qt would write U+FFFD.
        if (DecodeUtf8(bytes) != text)
            return std::nullopt;
        return bytes;
    }
    if (!FEncoder)
        FEncoder = Open(Cp932Name, "UTF-8");
    if (!FEncoder)
        return std::nullopt;

    auto *handle = static_cast<iconv_t>(FEncoder.get());
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    QByteArray utf8 = text.toUtf8();
    // A CP932 character never takes more bytes than its UTF-8 form.
    QByteArray out(utf8.size() + 4, Qt::Uninitialized);
    char *in = utf8.data();
    size_t inLeft = size_t(utf8.size());
    char *outPos = out.data();
    size_t outLeft = size_t(out.size());
    if (iconv(handle, &in, &inLeft, &outPos, &outLeft) == size_t(-1))
        return std::nullopt;
    out.resize(outPos - out.data());
    // Several characters share one CP932 code (U+301C and U+FF5E, U+00A5 and
    // "\"); such a text would read back as another text.
    if (Decode(out) != text)
        return std::nullopt;
    return out;
}
