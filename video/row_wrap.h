// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Breaking a subtitle row that is too wide for the picture into several lines.

#include <QString>
#include <QStringList>

#include <functional>

namespace cuemender {

// `text` as lines no wider than `maxWidth`, as `width` measures them: broken at spaces, and a word
// too wide on its own between characters (never inside a surrogate pair). A blank row stays one
// empty line.
QStringList WrapRow(const QString& text, int maxWidth, const std::function<int(const QString&)>& width);

}  // namespace cuemender
