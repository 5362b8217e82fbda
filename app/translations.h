// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's texts in the user's language: its own translation (built into the program from
// translations/*.ts) and Qt's for the standard buttons, chosen by the locale (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG as Qt reads them). The window's original captions and messages are not
// translated and read the same in every language.

#include <QLocale>
#include <QTranslator>

class Translations {
public:
    // Loads the translations for `locale`; none is found for English or a language without one.
    explicit Translations(const QLocale& locale = QLocale::system());
    // Takes the translations away from the application and from the pure code again.
    ~Translations();

    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // Hands them to the application there is now (the command line's, then the window's) and to
    // the pure code's messages.
    void Install();

    bool Found() const { return programFound_; }

private:
    QTranslator program_, qt_;
    bool programFound_ = false, qtFound_ = false;
};
