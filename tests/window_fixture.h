// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh main window per test, with its dialogs answered by the test instead of a person.

#include "app/window/main.h"
#include "toolkit/dialogs.h"

#include <gtest/gtest.h>

#include <QString>

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Where the numbered lines of NumberedLines lie, in frames, and what each says before its number.
struct LineLayout {
    int start = 0;
    int step = 100;
    int length = 50;
    const char* text = "L";
};

// A MicroDVD subtitle of `count` lines "{start}{end}L0", "L1", ..., each ending in CR LF.
std::string NumberedLines(int count, const LineLayout& layout = {});

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes bytes to a file in the test's folder and returns its path.
    std::string WriteFile(const std::string& name, std::string_view bytes);
    static std::string ReadFile(const std::string& path);
    // Opens a subtitle through File > Open Subtitle, the dialog answering `path`.
    void OpenSubtitle(const std::string& path);
    // Opens a video through File > Open Video and lets its notifications arrive.
    void OpenVideo(const std::string& path);
    // Lets queued notifications arrive.
    static void Settle();
    // View > Show Sound: the sound strip under the video box, on at every start.
    void ShowSound(bool on);

    std::unique_ptr<TForm1> form;
    std::filesystem::path dir;

    // Answers for the next dialogs (nullopt = cancelled), and what the dialogs were shown.
    std::deque<std::optional<QString>> openAnswers, saveAnswers;
    std::deque<int> saveFilterAnswers;  // the file type each saved file is chosen under; none: the one offered
    std::deque<toolkit::Answer> confirmAnswers;
    std::vector<toolkit::OpenDialog> openShown;
    std::vector<QString> confirmShown;
    std::vector<QString> confirmDetailsShown;  // the text under each question that has one
    std::vector<toolkit::SaveDialog> saveShown;
    std::vector<QString> errors;    // texts of the error boxes, as shown
    std::vector<QString> messages;  // texts of the information boxes, as shown
    // Answers for the next questions with buttons of their own (the button's text, "&Save"), and
    // the questions asked; an unexpected question is answered with its last button (Cancel).
    std::deque<QString> choiceAnswers;
    std::vector<QString> choicesShown;
    std::vector<toolkit::Answer> confirmDefaults;  // the default button of each Yes/No question

private:
    toolkit::DialogScript script_;
};
