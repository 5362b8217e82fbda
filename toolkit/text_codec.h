#pragma once
// Bytes from files shown as text: UTF-8 when the bytes are valid UTF-8, otherwise one byte per
// character (Latin-1), so that no byte is ever lost on the way to the screen and back.

#include <QString>

#include <string>
#include <string_view>

namespace toolkit {

bool IsValidUtf8(std::string_view bytes);

QString DecodeBytes(std::string_view bytes, bool utf8);
std::string EncodeText(const QString& text, bool utf8);

// For messages that may quote bytes from a file.
QString MessageText(std::string_view bytes);

}  // namespace toolkit
