#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <memory>
#include <optional>

// The encodings a settings file may have: UTF-8 (ours), the Japanese Windows
// code page 932 (files written by the older Windows program), and UTF-16 in
// either byte order (what Windows editors save as "Unicode").
enum class TextEncoding { Utf8, Cp932, Utf16Le, Utf16Be };

// Decodes and encodes text in one encoding. Holds its converters for its own
// lifetime, so one object serves all the lines of one file.
class TextCodec
{
public:
    explicit TextCodec(TextEncoding encoding);
    ~TextCodec();
    TextCodec(const TextCodec &) = delete;
    TextCodec &operator=(const TextCodec &) = delete;

    TextEncoding Encoding() const { return FEncoding; }

    // Never fails: a byte that does not decode becomes U+FFFD, one per byte,
    // and decoding goes on with the next byte (UTF-16: a last odd byte). With
    // clean given, it is set to whether every byte decoded. UTF-16 keeps an
    // unpaired surrogate as it stands, so its bytes come back unchanged.
    QString Decode(QByteArrayView bytes, bool *clean = nullptr);

    // The bytes of the text, or nothing when the text does not decode back to
    // itself (a character the encoding lacks, or one it maps onto another).
    std::optional<QByteArray> Encode(QStringView text);

private:
    struct IconvCloser
    {
        void operator()(void *handle) const;
    };
    using IconvHandle = std::unique_ptr<void, IconvCloser>;

    static IconvHandle Open(const char *to, const char *from);
    QString DecodeCp932(QByteArrayView bytes, bool *clean);

    TextEncoding FEncoding;
    IconvHandle FDecoder;  // opened on first use
    IconvHandle FEncoder;
};
