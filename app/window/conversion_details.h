// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The details under the question that confirms a conversion, read from the window's point fields.

#include <QString>

class TForm1;

namespace cuemender {

// Empty when a field holds no frame number: the conversion itself then says what is wrong.
QString ConversionDetails(const TForm1& window);

}  // namespace cuemender
