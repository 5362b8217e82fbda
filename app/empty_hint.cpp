// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/empty_hint.h"

#include "app/main.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace cuemender {

namespace {

const char* const kHint =
    "Open a subtitle (File > Open Subtitle, Ctrl+O) and its video (File > Open Video, Ctrl+Shift+O),\n"
    "or drop the files here.\n"
    "\n"
    "Then press Ctrl+G to find the two sync points from the video's sound,\n"
    "or choose them yourself with the keys (Help > Keyboard and Workflow, F1).";

}  // namespace

EmptyWindowHint::EmptyWindowHint(TForm1& window) : window_(window), label_(new QLabel(window.VideoFile))
{
    label_->setObjectName(QStringLiteral("EmptyWindowHint"));
    label_->setText(QString::fromUtf8(kHint));
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    label_->setForegroundRole(QPalette::PlaceholderText);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);  // drops and clicks go to the window
    // Centred in the video box whatever its size; the video panel is placed by hand and stays so.
    auto* layout = new QGridLayout(window.VideoFile);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(label_, 0, 0);
    window.SubtitleDoc.AddListener(this);
    window.Events.Add(this);
    Show();
}

EmptyWindowHint::~EmptyWindowHint()
{
    window_.Events.Remove(this);
    window_.SubtitleDoc.RemoveListener(this);
}

void EmptyWindowHint::Show()
{
    label_->setVisible(window_.SubtitleDoc.Path().empty() && !window_.VideoChosen());
}

}  // namespace cuemender
