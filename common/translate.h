// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's language for the messages the pure code builds. The pure code knows no toolkit: the
// program installs a translator when it starts, and until then (and in the pure tests) every text
// stays as written. A message with parts filled in is translated whole, its parts as %1, %2, ...,
// so that a translation may put them in its own order:
//
//     Filled(translate("Suggest", "Line %1 is not in %2."), {line, path})
//
// `translate(context, text)` is the name Qt's lupdate looks for: each call with literal texts
// puts them into translations/*.ts (make translations).

#include <atomic>
#include <initializer_list>
#include <string>

namespace cuemender {

// Gives the text of `text` in the user's language, or `text` itself when there is none.
using Translator = std::string (*)(const char* context, const char* text);

inline std::atomic<Translator> installedTranslator{nullptr};

// Marks a text of a table for translation where it is written; it is translated where it is
// shown, with translate(context, text) or QCoreApplication::translate. (lupdate reads it as
// QT_TRANSLATE_NOOP.)
constexpr const char* Translatable(const char* /*context*/, const char* text)
{
    return text;
}

// Installs the program's translator; nullptr takes it away again.
inline void SetTranslator(Translator translator)
{
    installedTranslator.store(translator);
}

inline std::string translate(const char* context, const char* text)
{
    const Translator translator = installedTranslator.load();
    return translator != nullptr ? translator(context, text) : std::string(text);
}

// `pattern` with each %1 ... %9 replaced by that argument; a % not followed by the number of an
// argument stays as it is, and an argument's own % signs are not read again.
inline std::string Filled(const std::string& pattern, std::initializer_list<std::string> arguments)
{
    std::string text;
    text.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        const size_t index = static_cast<size_t>(next - '1');
        if (pattern[i] == '%' && next >= '1' && next <= '9' && index < arguments.size()) {
            text += *(arguments.begin() + index);
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

}  // namespace cuemender
