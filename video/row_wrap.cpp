// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/row_wrap.h"

namespace cuemender {

namespace {

// The most characters from the start of `word` that fit, at least one (a whole surrogate pair).
qsizetype FittingPrefix(const QString& word, int maxWidth, const std::function<int(const QString&)>& width)
{
    qsizetype fits = 0;
    // A binary search, so a longer prefix must not measure narrower than a shorter one. The whole
    // word is left out because the caller has found it too wide: 10 characters search 1 to 9.
    qsizetype low = 1;
    qsizetype high = word.size() - 1;
    while (low <= high) {
        const qsizetype mid = (low + high) / 2;
        if (width(word.left(mid)) <= maxWidth) {
            fits = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    // One character is taken even when none fits, or WrapRow's loop would never shorten the word.
    if (fits == 0)
        fits = 1;
    // The cut would fall inside a surrogate pair: step back one, or take both halves when the pair
    // comes first.
    if (word[fits - 1].isHighSurrogate() && fits < word.size())
        fits = fits > 1 ? fits - 1 : fits + 1;
    return fits;
}

}  // namespace

QStringList WrapRow(const QString& text, int maxWidth, const std::function<int(const QString&)>& width)
{
    QStringList lines;
    QString current;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString joined = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        if (width(joined) <= maxWidth) {
            current = joined;
            continue;
        }
        if (!current.isEmpty())
            lines.append(current);
        current = word;
        while (current.size() > 1 && width(current) > maxWidth) {
            const qsizetype cut = FittingPrefix(current, maxWidth, width);
            // A single pair too wide by itself cannot be cut and stays whole.
            if (cut >= current.size())
                break;
            lines.append(current.left(cut));
            // The tail stays in current, so the next word can still join its line.
            current = current.mid(cut);
        }
    }
    if (!current.isEmpty() || lines.isEmpty())
        lines.append(current);
    return lines;
}

}  // namespace cuemender
