// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fitting the video picture into its group box, keeping the picture's own proportions.

#include <QRect>
#include <QSize>

#include <optional>

namespace cuemender {

// The area of the group box the picture may use: 8 pixels in from the sides, 16 from the top
// (the caption) and 8 from the bottom.
QRect AvailableArea(const QSize& groupBox);

// The panel for a picture of natural size `picture` in a group box of size `groupBox`: the full
// available height when the width that needs stays inside the area, otherwise the full
// available width; centred. Always computed from the natural size (extended precision,
// truncated toward zero). Nothing when there is no picture to fit.
std::optional<QRect> FitPicture(const QSize& picture, const QSize& groupBox);

}  // namespace cuemender
