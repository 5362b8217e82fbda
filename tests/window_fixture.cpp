// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_fixture.h"

#include "app/features/sound_strip_feature.h"

#include <QAction>
#include <QCoreApplication>

#include <fstream>
#include <unistd.h>

namespace {
// Drives a real TForm1 with scripted dialogs: SetUp fills script_ with lambdas that note what a
// dialog was shown and take its answer from the front of a queue. A test queues its answers before
// it triggers an action, because the dialog is answered while the action runs. NextAnswer serves
// the file dialogs; on an empty queue it fails the test and returns nullopt, which the dialog code
// reads as cancelled, so the test goes on without blocking.
std::optional<QString> NextAnswer(std::deque<std::optional<QString>>& answers, const char* what)
{
    EXPECT_FALSE(answers.empty()) << "unexpected " << what;
    std::optional<QString> answer;
    if (!answers.empty()) {
        answer = std::move(answers.front());
        answers.pop_front();
    }
    return answer;
}
}  // namespace

void WindowTest::SetUp()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id, suite and test name keep tests that run at the same time in separate folders;
    // remove_all then clears what an earlier process with the same id may have left.
    dir = std::filesystem::temp_directory_path() /
          ("cuemender-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    script_.open = [this](const toolkit::OpenDialog& d) {
        openShown.push_back(d);
        return NextAnswer(openAnswers, "open dialog");
    };
    script_.save = [this](const toolkit::SaveDialog& d) {
        saveShown.push_back(d);
        return NextAnswer(saveAnswers, "save dialog");
    };
    // SaveDialog::Execute asks this only after `save` gave a name, so a cancelled save uses up no
    // entry of saveFilterAnswers.
    script_.saveFilter = [this](const toolkit::SaveDialog& d) {
        if (saveFilterAnswers.empty())
            return d.FilterIndex;
        const int chosen = saveFilterAnswers.front();
        saveFilterAnswers.pop_front();
        return chosen;
    };
    script_.confirmDetails = [this](const QString& details) { confirmDetailsShown.push_back(details); };
    script_.confirm = [this](const QString& caption, const QString& text) {
        EXPECT_EQ(caption, "Confirm");
        confirmShown.push_back(text);
        EXPECT_FALSE(confirmAnswers.empty()) << "unexpected confirmation";
        // EXPECT_FALSE records the failure but does not return, and front() on an empty deque is
        // undefined, hence this second check.
        if (confirmAnswers.empty())
            return toolkit::Answer::Closed;
        auto answer = confirmAnswers.front();
        confirmAnswers.pop_front();
        return answer;
    };
    script_.error = [this](const QString& caption, const QString& text) {
        EXPECT_EQ(caption, "Cuemender");
        errors.push_back(text);
    };
    script_.message = [this](const QString&, const QString& text) { messages.push_back(text); };
    script_.confirmDefault = [this](toolkit::Answer answer) { confirmDefaults.push_back(answer); };
    script_.choose = [this](const QString&, const QString& text, const QStringList& buttons) {
        choicesShown.push_back(text);
        EXPECT_FALSE(choiceAnswers.empty()) << "unexpected question: " << text.toStdString();
        if (choiceAnswers.empty())
            return static_cast<int>(buttons.size()) - 1;
        const QString answer = choiceAnswers.front();
        choiceAnswers.pop_front();
        const auto index = buttons.indexOf(answer);
        EXPECT_GE(index, 0) << answer.toStdString() << " is no button of: " << text.toStdString();
        // A label that is not among the buttons gives index -1 and falls back to the last one:
        // with three buttons the result is 2.
        return index >= 0 ? static_cast<int>(index) : static_cast<int>(buttons.size()) - 1;
    };
    // Installed before the form is built, so a dialog raised during construction is scripted too.
    toolkit::SetDialogScript(&script_);
    form = std::make_unique<TForm1>();
}

void WindowTest::TearDown()
{
    // The form goes while the script is still installed, so a dialog raised during its destruction
    // would not open a real box; the folder goes after the form that worked in it.
    form.reset();
    toolkit::SetDialogScript(nullptr);
    std::filesystem::remove_all(dir);
}

std::string WindowTest::WriteFile(const std::string& name, std::string_view bytes)
{
    const auto path = dir / name;
    // Binary mode keeps CR LF as given, and the temporary stream closes at the end of this
    // statement, so the bytes are written before the path is handed out.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

std::string NumberedLines(int count, const LineLayout& layout)
{
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        // With the default layout, i = 2 gives start 200 and end 250, so the line reads
        // "{200}{250}L2".
        const int start = layout.start + i * layout.step;
        bytes += "{" + std::to_string(start) + "}{" + std::to_string(start + layout.length) + "}" + layout.text +
                 std::to_string(i) + "\r\n";
    }
    return bytes;
}

std::string WindowTest::ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WindowTest::OpenSubtitle(const std::string& path)
{
    openAnswers.push_back(QString::fromStdString(path));
    form->OpenSubtitle1->trigger();
}

void WindowTest::OpenVideo(const std::string& path)
{
    openAnswers.push_back(QString::fromStdString(path));
    form->OpenVideo1->trigger();
    Settle();
}

void WindowTest::Settle()
{
    // Handling one event may queue another, so several rounds are run. processEvents does not
    // wait, so a timer that is not yet due stays pending.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

void WindowTest::ShowSound(bool on)
{
    form->Feature<cuemender::SoundStripFeature>()->ShowSound()->setChecked(on);
    Settle();
}
