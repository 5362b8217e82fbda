#pragma once
// The About window: a fixed-size page of help text, shown modally from Help > About.

#include <QDialog>

class QTextEdit;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QTextEdit* RichEdit1 = nullptr;
};

// The one About window of the program (created hidden at start-up).
extern TAboutBox* AboutBox;
