// SPDX-License-Identifier: GPL-3.0-or-later
// The subtitle document in the main window: opening and saving, the current line and the
// active point's sub frame field and caption label that follow it.
#include "app/window/main.h"

#include "app/features/save_defaults.h"
#include "app/window/disk_change.h"
#include "subtitle/format_conversion.h"
#include "subtitle/frame_rate_line.h"
#include "subtitle/microdvd.h"
#include "subtitle/subtitle_file.h"
#include "subtitle/subtitle_format.h"
#include "subtitle/timed_format.h"
#include "toolkit/edit.h"
#include "toolkit/subtitle_view.h"

#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QStatusBar>

#include <algorithm>

void TForm1::OpenSubClick()
{
    // Every subtitle file read comes first; the other file types follow in their places.
    QStringList patterns;
    for (const std::string& pattern : cuemender::SubtitlePatterns())
        patterns.append(QString::fromStdString(pattern));
    toolkit::OpenDialog dialog = OpenDialog1;
    dialog.Filter = QCoreApplication::translate("OpenSubtitle", "Subtitle Files") + QLatin1Char('|') +
                    patterns.join(QLatin1Char(';')) + QLatin1Char('|') + OpenDialog1.Filter;
    dialog.FilterIndex = 1;
    dialog.Title = QCoreApplication::translate("OpenSubtitle", "Open Subtitle File");
    if (dialog.Execute(this)) {
        OpenDialog1.FileName = dialog.FileName;
        OpenSubtitleFile(OpenDialog1.FileName);
        return;
    }
    // Cancelled: line 0 becomes current and highlighted all the same.
    CurrentLine = 0;
    SubtitleEdit->SetSelStart(0);
    SubtitleEdit->SetSelLength(static_cast<int64_t>(SubtitleEdit->LineText(0).size()));
}

void TForm1::OpenSubtitleFile(const QString& path)
{
    // A file that cannot be read says so before anything is asked; then unsaved work in the file
    // open now is asked about, and kept, nothing changes.
    cuemender::ReadSubtitleBytes(QFile::encodeName(path).toStdString());
    if (!Events.LeavingDocument())
        return;
    LoadSubtitleFile(path);
}

void TForm1::LoadSubtitleFile(const QString& path)
{
    // The file is read whole before the view changes: a file that cannot be read leaves the
    // document as it was, so a later Save cannot write an empty text over it.
    SubtitleEdit->LoadFromFile(path);
    SubtitleFileName = path;
    ForgetPoints();  // they named lines of the file before
    // The first subtitle line becomes current: a frame-rate line is no subtitle and no point.
    CurrentLine = cuemender::IsFrameRateLine(0, SubtitleEdit->LineText(0)) && SubtitleEdit->LineCount() > 1 ? 1 : 0;
    SubtitleEdit->SetSelStart(SubtitleEdit->LineStart(CurrentLine));
    SubtitleEdit->SetSelLength(static_cast<int64_t>(SubtitleEdit->LineText(CurrentLine).size()));
}

void TForm1::SelectSubtitleLine(int32_t index)
{
    if (index < 1) {
        index = 0;
        CurrentLine = 0;
    } else if (index > SubtitleEdit->LineCount() - 1) {
        index = SubtitleEdit->LineCount() - 1;
        CurrentLine = index;
    }
    // The line at the index itself is highlighted, from its first byte, its length long.
    SubtitleEdit->SetSelStart(SubtitleEdit->LineStart(std::max(index, 0)));
    SubtitleEdit->SetSelLength(static_cast<int64_t>(SubtitleEdit->LineText(index).size()));
}

void TForm1::SubtitleEditSelectionChange()
{
    const QString text = SubtitleEdit->Decode(cuemender::SubFrameText(SubtitleEdit->LineText(CurrentLine)));
    if (FirstSubFrame->isEnabled())
        FirstSubFrame->SetText(text);
    else if (LastSubFrame->isEnabled())
        LastSubFrame->SetText(text);
    Events.SelectionChanged();
}

void TForm1::FirstSubFrameChange()
{
    ShowCaption(Point::First);
}

void TForm1::LastSubFrameChange()
{
    ShowCaption(Point::Last);
}

void TForm1::ShowCaption(Point point)
{
    Controls(point).caption->setText(SubtitleEdit->Decode(cuemender::CaptionText(SubtitleEdit->LineText(CurrentLine))));
}

bool TForm1::MayWriteOwnFile()
{
    switch (cuemender::AskBeforeWritingOwnFile(SubtitleDoc)) {
    case cuemender::DiskChangeChoice::Write: return true;
    case cuemender::DiskChangeChoice::Reload:
        LoadSubtitleFile(QString::fromStdString(SubtitleDoc.Path()));
        return false;
    case cuemender::DiskChangeChoice::Cancel: return false;
    }
    return false;
}

void TForm1::Save1Click()
{
    // What another program wrote to the file since it was opened is not overwritten unasked.
    if (!SubtitleFileName.isEmpty() && !MayWriteOwnFile())
        return;
    SubtitleEdit->SaveToFile(SubtitleFileName);
}

void TForm1::Saveas1Click()
{
    if (!SaveDialog1.Execute(this))
        return;
    // The file's own format unless the file type or a ".srt" name asks for another, as on the
    // command line. The open file itself is always written in its own format (the document sees
    // to that), and not over another program's changes unasked.
    const std::string path = QFile::encodeName(SaveDialog1.FileName).toStdString();
    if (SubtitleDoc.IsOwnFile(path) && !MayWriteOwnFile())
        return;
    const cuemender::SubtitleFormat format = cuemender::OutputFormat(
        {path, SubtitleDoc.Format(), std::nullopt, cuemender::SaveAsFileType(SaveDialog1.ChosenFilter)});
    SubtitleDoc.SaveAs(path, format);
    // Without a video, the rate the frames and times were matched at is told.
    const auto note =
        cuemender::ConversionRateNote(SubtitleDoc.Text(), SubtitleDoc.Format(), format, SubtitleDoc.Timing());
    if (note)
        StatusBar1->showMessage(QString::fromStdString(*note));
    else
        StatusBar1->clearMessage();
}

void TForm1::ShowNewEncoding()
{
    // The active point's field and caption show the current line anew (the chain alone would stop
    // at a field whose digits read the same); a stored first point's caption too.
    SubtitleEditSelectionChange();
    if (FirstPoint->isEnabled()) {
        FirstSubFrameChange();
    } else {
        LastSubFrameChange();
        FirstSubtitle->setText(SubtitleEdit->Decode(cuemender::CaptionText(SubtitleEdit->LineText(FirstPointLine))));
    }
}
