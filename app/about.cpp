/*
 * Builds a dialog whose layout holds one read-only text box, filling it edge to edge without
 * margins.
 */
#include "app/about.h"

#include <QTextEdit>
#include <QVBoxLayout>

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("AboutBox!");
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RichEdit1);
}
