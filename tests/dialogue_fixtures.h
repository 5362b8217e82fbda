// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Subtitle files as people write them: a few dozen lines of dialogue in one language, written in
// the code page their authors used. The text is kept here as UTF-8 and converted with the iconv
// tool, so the bytes come from a converter other than the program's own.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace dialogue {

// One text per line, timed from frame 100 on; `header` first when not empty. Lines end in CR LF.
inline std::string MicroDvd(const std::vector<std::string>& texts, const std::string& header = {})
{
    std::string out = header.empty() ? "" : header + "\r\n";
    int frame = 100;
    for (const std::string& text : texts) {
        // Each text is shown for 60 frames and the next starts 90 after it, leaving a gap of 30:
        // {100}{160}, then {190}{250}. A list of 32 texts ends with {2890}{2950}, so lines a test
        // appends at frame 5000 or 9000 still come last in time.
        out += "{" + std::to_string(frame) + "}{" + std::to_string(frame + 60) + "}" + text + "\r\n";
        frame += 90;
    }
    return out;
}

// The UTF-8 text in another encoding, by the iconv tool.
inline std::string Iconv(const std::string& utf8, const std::string& encoding)
{
    namespace fs = std::filesystem;
    // The process id keeps test programs that run side by side from overwriting each other's
    // input. Within one process the name is the same on each call, so calls must follow one
    // another and not overlap.
    const fs::path in = fs::temp_directory_path() / ("cuemender-iconv-" + std::to_string(::getpid()));
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before iconv opens it. Binary mode keeps the CR LF pairs as they are.
    std::ofstream(in, std::ios::binary) << utf8;
    const std::string command = "iconv -f UTF-8 -t " + encoding + " " + in.string();
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        // The pipe is read until fread returns 0, and exactly n bytes are appended each time, so
        // neither a zero byte nor output longer than the buffer is cut short.
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        // pclose waits for iconv and gives its exit status, which is not 0 when the text has a
        // character the target encoding lacks, such as Cyrillic in CP1252. EXPECT is used because
        // ASSERT cannot return from a function that has a result, and the input file must still be
        // removed below.
        EXPECT_EQ(::pclose(pipe), 0) << command;
    } else {
        // Without a pipe there is nothing to read: the test is marked as failed and the caller
        // gets an empty string.
        ADD_FAILURE() << command;
    }
    fs::remove(in);
    return out;
}

inline const std::vector<std::string> kPolish = {
    "Gdzie byłeś przez całą noc?",
    "Szukałem cię wszędzie.|Nawet na dworcu.",
    "Nie musisz się o mnie martwić.",
    "Łatwo ci mówić.|Zadzwonił twój ojciec.",
    "Czego chciał?",
    "Żebyś wrócił do domu przed świętami.",
    "Nie wrócę. Już mu to powiedziałem.",
    "Przecież on jest chory.",
    "Wiem. Dlatego jeszcze się zastanawiam.",
    "Zjesz coś? Zrobiłam zupę pomidorową.",
    "Chętnie. Od rana nic nie jadłem.",
    "Siadaj. Zaraz podgrzeję.",
    "Kto to był ten mężczyzna przy bramie?",
    "Jakiś sąsiad. Pytał o psa.",
    "O psa? Przecież nie mamy psa.",
    "No właśnie. Dziwne, prawda?",
    "Zamknij drzwi na klucz.",
    "Znowu przesadzasz.",
    "Zróbmy tak, jak mówię. Proszę.",
    "Dobrze, już dobrze.",
    "Jutro pojedziemy do miasta.",
    "Muszę kupić bilety i coś dla matki.",
    "Ona niczego nie potrzebuje.|Potrzebuje tylko ciebie.",
    "Przestań. Nie teraz.",
    "Ile jeszcze będziesz uciekał?",
    "Aż zrozumiem, przed czym uciekam.",
    "To brzmi jak zdanie z książki.",
    "Bo jest z książki. Źle ci?",
    "Śpij już. Późno jest.",
    "Dobranoc, Małgosiu.",
    "Dobranoc, Jędrek.",
    "Ćma lata nad lampą.",
};

// Every letter here, ё included, exists in both CP1251 and KOI8-R, so one list serves to test two
// code pages that give the same letters different bytes. A character found in only one of them
// would make the other conversion fail.
inline const std::vector<std::string> kRussian = {
    "Где ты был всю ночь?",
    "Я искала тебя везде.|Даже на вокзале.",
    "Тебе не нужно обо мне беспокоиться.",
    "Легко тебе говорить.|Звонил твой отец.",
    "Чего он хотел?",
    "Чтобы ты вернулся домой до праздников.",
    "Я не вернусь. Я ему уже сказал.",
    "Но он же болен.",
    "Знаю. Поэтому я ещё думаю.",
    "Поешь что-нибудь? Я сварила борщ.",
    "С удовольствием. С утра ничего не ел.",
    "Садись. Сейчас разогрею.",
    "Кто этот человек у ворот?",
    "Какой-то сосед. Спрашивал про собаку.",
    "Про собаку? У нас же нет собаки.",
    "Вот именно. Странно, правда?",
    "Запри дверь на ключ.",
    "Опять ты преувеличиваешь.",
    "Сделай, как я говорю. Пожалуйста.",
    "Хорошо, хорошо.",
    "Завтра поедем в город.",
    "Мне нужно купить билеты и что-нибудь для матери.",
    "Ей ничего не нужно.|Ей нужен только ты.",
    "Перестань. Не сейчас.",
    "Сколько ещё ты будешь убегать?",
    "Пока не пойму, от чего я бегу.",
    "Звучит как фраза из книги.",
    "Потому что это из книги. Тебе плохо?",
    "Спи уже. Поздно.",
    "Спокойной ночи, Маша.",
    "Спокойной ночи, Юра.",
    "Мотылёк кружит над лампой.",
};

// English with the typographic quotes, dashes and ellipses of a word processor, and the accents of
// borrowed words.
inline const std::vector<std::string> kWestern = {
    "Where were you all night…?",
    "I looked for you everywhere.|Even at the station.",
    "You don’t have to worry about me.",
    "“Don’t worry,” he says.|Your father called.",
    "What did he want?",
    "For you to come home before the holidays – that’s all.",
    "I won’t go back. I told him already.",
    "But he’s ill…",
    "I know. That’s why I’m still thinking.",
    "Will you eat something? There’s soup at the café.",
    "Gladly. I haven’t eaten since the morning.",
    "Sit down. I’ll warm it up.",
    "Who was that man at the gate?",
    "Some neighbour. He asked about “the dog”.",
    "The dog? We don’t have a dog.",
    "Exactly. Strange, isn’t it?",
    "Lock the door.",
    "You’re exaggerating again – as always.",
    "Just do as I say. Please.",
    "Fine, fine…",
    "Tomorrow we’ll go into town.",
    "I need to buy tickets and something for Renée.",
    "She doesn’t need anything.|She only needs you.",
    "Stop it. Not now.",
    "How long will you keep running – a year? Two?",
    "Until I understand what I’m running from.",
    "That sounds like a line from a book.",
    "Because it is. Feeling naïve?",
    "Go to sleep. It’s late.",
    "Good night, Zoë.",
    "Good night, José.",
    "A moth circles the lamp…",
};

}  // namespace dialogue
