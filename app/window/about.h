// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About window: a fixed-size page of help text, shown modally from Help > About.
// It is created once, hidden, at start-up; closing it only hides it, so the next
// showing has the same text at the same scroll position.

#include <QDialog>

class QTextEdit;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // Outer size of the window; it cannot be resized.
    static constexpr int Width = 393;
    static constexpr int Height = 632;

    QTextEdit* RichEdit1 = nullptr;
};

// The one About window of the program (created hidden at start-up).
extern TAboutBox* AboutBox;
