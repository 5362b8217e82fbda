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

}  // namespace cuemender
