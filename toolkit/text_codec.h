// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bytes shown as text in messages: UTF-8 when the bytes are valid UTF-8, otherwise one byte per
// character (Latin-1), so that no byte is ever lost on the way to the screen and back. (The
// subtitle view shows its lines in the file's own encoding.)

#include "subtitle/text_encoding.h"

#include <QString>

#include <string>
#include <string_view>

namespace toolkit {

using cuemender::IsValidUtf8;

QString DecodeBytes(std::string_view bytes, bool utf8);
std::string EncodeText(const QString& text, bool utf8);

// For messages that may quote bytes from a file.
QString MessageText(std::string_view bytes);

}  // namespace toolkit
