// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/features/empty_hint.h"

#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "subtitle/subtitle_document.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace cuemender {

namespace {

// Marked here and translated in the constructor; the context name must be the same in both places,
// or the translation is not found.
const char* const kHint = QT_TRANSLATE_NOOP(
    "EmptyWindowHint",
    "Open a subtitle (File > Open Subtitle, Ctrl+O) and its video (File > Open Video, Ctrl+Shift+O),\n"
    "or drop the files here.\n"
    "\n"
    "Then press Ctrl+G to find the two sync points from the video's sound,\n"
    "or choose them yourself with the keys (Help > Keyboard and Workflow, F1).");

}  // namespace

EmptyWindowHint::EmptyWindowHint(const WindowParts& window) : window_(window), label_(new QLabel(window.VideoFile))
{
    label_->setObjectName(QStringLiteral("EmptyWindowHint"));
    label_->setText(QCoreApplication::translate("EmptyWindowHint", kHint));
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    label_->setForegroundRole(QPalette::PlaceholderText);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);  // drops and clicks go to the window
    // Centred in the video box whatever its size; the video panel is placed by hand and stays so.
    auto* layout = new QGridLayout(window.VideoFile);
    // By default a layout sets its widget's minimum size from its contents; the label would then
    // keep the video box from being made smaller than the hint.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(label_, 0, 0);
    document_ = window.SubtitleDoc.Connect(this);
    events_ = window.Events.Connect(this);
    // Connecting reports only later changes, so the starting state is set here.
    Show();
}

EmptyWindowHint::~EmptyWindowHint() = default;

// Runs after each change to either file. Closing the video brings the hint back only if no
// subtitle has been opened; with a subtitle path set it stays hidden.
void EmptyWindowHint::Show()
{
    label_->setVisible(window_.SubtitleDoc.Path().empty() && !window_.Commands.VideoChosen());
}

}  // namespace cuemender
