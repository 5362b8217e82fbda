// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program remembers between runs (the recent files, the dialogs' folder, the window's
// place and the sound strip's zoom): QSettings in the user's configuration folder,
// $XDG_CONFIG_HOME/Cuemender/Cuemender.conf (~/.config when it is not set). A value that cannot
// be read is left out as if it had never been stored.

#include <QSettings>
#include <QString>

namespace cuemender {

class UserSettings : public QSettings {
public:
    UserSettings() : QSettings(QStringLiteral("Cuemender"), QStringLiteral("Cuemender")) {}
};

}  // namespace cuemender
