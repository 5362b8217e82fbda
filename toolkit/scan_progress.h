// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress dialog of a long index scan: it appears once the scan has taken half a second and
// lets the user cancel the open.

#include <QString>

#include <functional>

namespace cuemender {

// A progress callback for the player's index scan (MediaPlayer::OnScanProgress) that shows the
// dialog when needed. It returns false
// once the user has cancelled.
std::function<bool(double)> MakeScanProgressDialog(const QString& fileName);
// The same dialog for other long work on a file, with its own title.
std::function<bool(double)> MakeScanProgressDialog(const QString& fileName, const QString& title);

}  // namespace cuemender
