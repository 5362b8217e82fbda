// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/text_codec.h"

namespace toolkit {

// Converts between raw bytes and Qt strings, in UTF-8 or Latin-1 as the caller's flag or a
// validity check decides.
QString DecodeBytes(std::string_view bytes, bool utf8)
{
    const auto size = static_cast<qsizetype>(bytes.size());
    return utf8 ? QString::fromUtf8(bytes.data(), size) : QString::fromLatin1(bytes.data(), size);
}

std::string EncodeText(const QString& text, bool utf8)
{
    // Latin-1 cannot hold characters above U+00FF.
    QByteArray b = utf8 ? text.toUtf8() : text.toLatin1();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

QString MessageText(std::string_view bytes)
{
    return DecodeBytes(bytes, IsValidUtf8(bytes));
}

}  // namespace toolkit
