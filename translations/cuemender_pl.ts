<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL">
<context>
    <name>AboutBox</name>
    <message>
        <source>Ideas and problem reports: the Cuemender issue tracker.</source>
        <translation>Pomysły i zgłoszenia błędów: system zgłoszeń Cuemendera.</translation>
    </message>
    <message>
        <source>Licence: GNU GPL version 3 or later (GPL-3.0-or-later).</source>
        <translation>Licencja: GNU GPL w wersji 3 lub nowszej (GPL-3.0-or-later).</translation>
    </message>
</context>
<context>
    <name>CommandLineText</name>
    <message>
        <source>Suggest the sync points of SUBTITLE to VIDEO, without a window.</source>
        <translation>Proponuje punkty synchronizacji napisów SUBTITLE z filmem VIDEO, bez okna.</translation>
    </message>
    <message>
        <source>The first sync point: subtitle line (from 1) and video frame.</source>
        <translation>Pierwszy punkt synchronizacji: wiersz napisów (od 1) i klatka filmu.</translation>
    </message>
    <message>
        <source>The last sync point, as --first.</source>
        <translation>Ostatni punkt synchronizacji, jak --first.</translation>
    </message>
    <message>
        <source>Video file to open.</source>
        <translation>Plik filmu do otwarcia.</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Więcej informacji: &apos;%1 --help&apos;.</translation>
    </message>
    <message>
        <source>--suggest finds the points itself: leave out --first and --last.</source>
        <translation>--suggest sam znajduje punkty: pomiń --first i --last.</translation>
    </message>
    <message>
        <source>--suggest takes a subtitle file and a video file.</source>
        <translation>--suggest wymaga pliku napisów i pliku filmu.</translation>
    </message>
    <message>
        <source>--first and --last go together.</source>
        <translation>--first i --last podaje się razem.</translation>
    </message>
    <message>
        <source>A sync point is LINE:FRAME, the line counted from 1: &apos;%1&apos;</source>
        <translation>Punkt synchronizacji to LINE:FRAME, wiersz liczony od 1: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--first and --last take a subtitle file and, if wanted, a video file.</source>
        <translation>--first i --last wymagają pliku napisów i ewentualnie pliku filmu.</translation>
    </message>
    <message>
        <source>--first and --last need --output FILE.</source>
        <translation>--first i --last wymagają --output FILE.</translation>
    </message>
    <message>
        <source>--output needs a file name.</source>
        <translation>--output wymaga nazwy pliku.</translation>
    </message>
    <message>
        <source>--to goes with --output.</source>
        <translation>--to podaje się z --output.</translation>
    </message>
    <message>
        <source>Re-times a MicroDVD subtitle file to a video from two sync points or more.
Reads MicroDVD (.sub), SubRip (.srt), MPL2 and TMPlayer (.txt, .sub), WebVTT (.vtt),
ASS (.ass) and SSA (.ssa) subtitles, whatever their name: the content decides.
Files are opened as by File &gt; Open Subtitle and File &gt; Open Video, in any order;
a file is taken for a video when it looks like one, else for a subtitle.
One subtitle and one video are opened; any more files are named in a message.

Without a window (no display needed):
  cuemender --suggest SUBTITLE VIDEO [--output FILE] [--to FORMAT]
    finds the two sync points in the video&apos;s sound and prints them as
    &apos;first: line N at frame F&apos; and &apos;last: line N at frame F&apos; (lines counted from 1,
    a cue or Dialogue line counting as one);
    with --output, converts as ENTER, ENTER and Yes would and writes FILE.
  cuemender --first LINE:FRAME --last LINE:FRAME SUBTITLE [VIDEO] --output FILE [--to FORMAT]
    converts with the points given; the video gives the frame rate for a
    frame-rate line ({1}{1}23.976) and may be left out.
  cuemender --point LINE:FRAME --point LINE:FRAME [--point ...] SUBTITLE [VIDEO] --output FILE
    converts with two points or more, for a video with a scene cut out or added:
    the lines between two neighbouring points (in line order) go through those two
    points, the lines before the first and after the last through the nearest pair.
    The frames must increase with the lines; a later --point on a line replaces an
    earlier one. A stretch whose speed differs from the others is noted.
  FILE is written in the subtitle&apos;s own format, or in the one its name&apos;s ending
  asks for (.srt, .vtt, .ass, .ssa); --to microdvd, subrip, mpl2, tmplayer,
  webvtt, ass or ssa says which.
  Exit codes: 0 done, 1 no fit can be trusted (nothing written), 2 usage error,
  3 a file cannot be opened, read, converted or written.
  Example: for s in subs/*.sub; do cuemender --suggest &quot;$s&quot; &quot;films/$(basename &quot;$s&quot; .sub).mkv&quot; \
             --output &quot;synced/$(basename &quot;$s&quot;)&quot;; done</source>
        <translation>Dopasowuje czasy napisów MicroDVD do filmu na podstawie dwóch lub więcej punktów synchronizacji.
Czyta napisy MicroDVD (.sub), SubRip (.srt), MPL2 i TMPlayer (.txt, .sub), WebVTT (.vtt),
ASS (.ass) i SSA (.ssa) bez względu na nazwę pliku: decyduje jego zawartość.
Pliki są otwierane jak przez File &gt; Open Subtitle i File &gt; Open Video, w dowolnej kolejności;
plik, który wygląda na film, jest otwierany jako film, a każdy inny jako napisy.
Otwierane są jedne napisy i jeden film; pozostałe pliki są wymienione w komunikacie.

Bez okna (ekran nie jest potrzebny):
  cuemender --suggest SUBTITLE VIDEO [--output FILE] [--to FORMAT]
    znajduje oba punkty synchronizacji w dźwięku filmu i wypisuje je jako
    &apos;first: line N at frame F&apos; i &apos;last: line N at frame F&apos; (wiersze liczone od 1,
    a każdy napis lub wiersz Dialogue liczy się jako jeden);
    z --output przelicza napisy tak jak ENTER, ENTER i Yes, i zapisuje je do FILE.
  cuemender --first LINE:FRAME --last LINE:FRAME SUBTITLE [VIDEO] --output FILE [--to FORMAT]
    przelicza napisy według podanych punktów; film podaje liczbę klatek na sekundę
    dla wiersza z liczbą klatek ({1}{1}23.976) i można go pominąć.
  cuemender --point LINE:FRAME --point LINE:FRAME [--point ...] SUBTITLE [VIDEO] --output FILE
    przelicza napisy według dwóch lub więcej punktów, dla filmu z wyciętą lub dodaną
    sceną: wiersze między dwoma sąsiednimi punktami (w kolejności wierszy) przechodzą
    przez te dwa punkty, a wiersze przed pierwszym i po ostatnim przez najbliższą parę.
    Klatki muszą rosnąć razem z wierszami; późniejsze --point w tym samym wierszu
    zastępuje wcześniejsze. Odcinek o prędkości innej niż pozostałe jest zgłaszany.
  FILE jest zapisywany we własnym formacie napisów albo w tym, którego wymaga końcówka
  jego nazwy (.srt, .vtt, .ass, .ssa); --to microdvd, subrip, mpl2, tmplayer,
  webvtt, ass lub ssa wybiera format.
  Kody wyjścia: 0 gotowe, 1 brak wiarygodnego dopasowania (nic nie zapisano),
  2 błędne wywołanie, 3 pliku nie da się otworzyć, odczytać, przeliczyć ani zapisać.
  Przykład: for s in subs/*.sub; do cuemender --suggest &quot;$s&quot; &quot;films/$(basename &quot;$s&quot; .sub).mkv&quot; \
             --output &quot;synced/$(basename &quot;$s&quot;)&quot;; done</translation>
    </message>
    <message>
        <source>Write the converted subtitle to FILE (--suggest, --first, --point).</source>
        <translation>Zapisuje przeliczone napisy do pliku FILE (--suggest, --first, --point).</translation>
    </message>
    <message>
        <source>Write FILE as microdvd, subrip, mpl2, tmplayer, webvtt, ass or ssa (default: the subtitle&apos;s own format, or the one a name ending in .srt, .vtt, .ass or .ssa asks for).</source>
        <translation>Zapisuje FILE jako microdvd, subrip, mpl2, tmplayer, webvtt, ass lub ssa (domyślnie we własnym formacie napisów albo w tym, którego wymaga nazwa kończąca się na .srt, .vtt, .ass lub .ssa).</translation>
    </message>
    <message>
        <source>A sync point: subtitle line (from 1) and video frame; given two or more times.</source>
        <translation>Punkt synchronizacji: wiersz napisów (od 1) i klatka filmu; podawany dwa lub więcej razy.</translation>
    </message>
    <message>
        <source>Subtitle file to open (MicroDVD, SubRip, MPL2, TMPlayer, WebVTT, ASS or SSA).</source>
        <translation>Plik napisów do otwarcia (MicroDVD, SubRip, MPL2, TMPlayer, WebVTT, ASS lub SSA).</translation>
    </message>
    <message>
        <source>--suggest finds the points itself: leave out --point.</source>
        <translation>--suggest sam znajduje punkty: pomiń --point.</translation>
    </message>
    <message>
        <source>--point and --first/--last are two ways to give the points: give every point with --point, or the two with --first and --last.</source>
        <translation>--point i --first/--last to dwa sposoby podawania punktów: podaj każdy punkt przez --point albo oba przez --first i --last.</translation>
    </message>
    <message>
        <source>--point is given two times or more: one point does not re-time.</source>
        <translation>--point podaje się dwa lub więcej razy: jeden punkt nie wystarcza do przeliczenia.</translation>
    </message>
    <message>
        <source>--point takes a subtitle file and, if wanted, a video file.</source>
        <translation>--point wymaga pliku napisów i ewentualnie pliku filmu.</translation>
    </message>
    <message>
        <source>--point needs --output FILE.</source>
        <translation>--point wymaga --output FILE.</translation>
    </message>
    <message>
        <source>--output goes with --suggest, with --first and --last, or with --point.</source>
        <translation>--output podaje się z --suggest, z --first i --last albo z --point.</translation>
    </message>
    <message>
        <source>--to takes microdvd, subrip, mpl2, tmplayer, webvtt, ass or ssa: &apos;%1&apos;</source>
        <translation>--to przyjmuje microdvd, subrip, mpl2, tmplayer, webvtt, ass lub ssa: &apos;%1&apos;</translation>
    </message>
</context>
<context>
    <name>ConversionCheck</name>
    <message>
        <source>Line %1 would get a frame past the range of frame numbers %2: check both points.</source>
        <translation>Wiersz %1 dostałby klatkę spoza zakresu numerów klatek %2: sprawdź oba punkty.</translation>
    </message>
    <message>
        <source>Line %1 would end before it starts %2: the points are in reverse order (the later line is at the earlier frame).</source>
        <translation>Wiersz %1 kończyłby się przed swoim początkiem %2: punkty są w odwrotnej kolejności (późniejszy wiersz jest przy wcześniejszej klatce).</translation>
    </message>
    <message>
        <source>Line %1 would get negative frames %2: the video has no frame before 0; check the first point.</source>
        <translation>Wiersz %1 dostałby ujemne klatki %2: film nie ma klatek przed 0; sprawdź pierwszy punkt.</translation>
    </message>
</context>
<context>
    <name>ConversionDetails</name>
    <message>
        <source>Warning: %1</source>
        <translation>Uwaga: %1</translation>
    </message>
    <message>
        <source>%1 sync points, each segment through its own pair:</source>
        <translation>Punkty synchronizacji: %1; każdy odcinek jest przeliczany według własnej pary:</translation>
    </message>
</context>
<context>
    <name>ConversionSummary</name>
    <message>
        <source>First point: subtitle frame %d shows at video frame %d
</source>
        <translation>Pierwszy punkt: klatka napisów %d wypada w klatce filmu %d
</translation>
    </message>
    <message>
        <source>Last point: subtitle frame %d shows at video frame %d
</source>
        <translation>Ostatni punkt: klatka napisów %d wypada w klatce filmu %d
</translation>
    </message>
    <message>
        <source>Warning: both points are at the same subtitle frame; they do not define a speed.
</source>
        <translation>Uwaga: oba punkty są w tej samej klatce napisów; nie wyznaczają prędkości.
</translation>
    </message>
    <message>
        <source>Speed: unchanged
</source>
        <translation>Prędkość: bez zmian
</translation>
    </message>
    <message>
        <source>Speed: x%.5f, as from %g to %g frames per second
</source>
        <translation>Prędkość: x%.5f, jak przy zmianie z %g na %g klatek na sekundę
</translation>
    </message>
    <message>
        <source>Speed: x%.5f
</source>
        <translation>Prędkość: x%.5f
</translation>
    </message>
    <message>
        <source>Offset: %+.3f seconds
</source>
        <translation>Przesunięcie: %+.3f s
</translation>
    </message>
    <message>
        <source>Offset: %+.0f frames
</source>
        <translation>Przesunięcie: %+.0f klatek
</translation>
    </message>
    <message>
        <source>Warning: a speed change outside x0.5 to x2 is unlikely; check the points.
</source>
        <translation>Uwaga: zmiana prędkości spoza zakresu od x0.5 do x2 jest mało prawdopodobna; sprawdź punkty.
</translation>
    </message>
    <message>
        <source>Warning: some lines would get negative frames (down to %d).
</source>
        <translation>Uwaga: niektóre wiersze dostałyby ujemne klatki (nawet %d).
</translation>
    </message>
</context>
<context>
    <name>Convert</name>
    <message>
        <source>No video is open: open the video, then step to the frame where the point&apos;s line begins.</source>
        <translation>Nie otwarto filmu: otwórz film i przejdź do klatki, w której zaczyna się wiersz punktu.</translation>
    </message>
    <message>
        <source>A point&apos;s video frame must be a frame number: step the video to where its line begins.</source>
        <translation>Klatka filmu w punkcie musi być numerem klatki: przejdź w filmie do miejsca, w którym zaczyna się wiersz punktu.</translation>
    </message>
    <message>
        <source>A point&apos;s line must start with its frame numbers, as {100}{250}Text: choose a subtitle line.</source>
        <translation>Wiersz punktu musi zaczynać się od numerów klatek, jak {100}{250}Tekst: wybierz wiersz napisów.</translation>
    </message>
    <message>
        <source>step the video to where the last point&apos;s line begins.</source>
        <translation>przejdź w filmie do miejsca, w którym zaczyna się wiersz ostatniego punktu.</translation>
    </message>
</context>
<context>
    <name>CueTimeStatus</name>
    <message>
        <source>Line %1 starts at %2</source>
        <translation>Początek wiersza %1: %2</translation>
    </message>
</context>
<context>
    <name>DiskChange</name>
    <message>
        <source>%1 was changed by another program since it was opened or saved here.</source>
        <translation>Inny program zmienił plik %1, odkąd został tu otwarty lub zapisany.</translation>
    </message>
    <message>
        <source>Overwrite writes this window&apos;s lines over those changes. Reload reads the file again: the changes made here are lost.</source>
        <translation>Nadpisz zapisuje wiersze z tego okna w miejsce tamtych zmian. Wczytaj ponownie czyta plik od nowa: zmiany zrobione tutaj przepadną.</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>&amp;Nadpisz</translation>
    </message>
    <message>
        <source>&amp;Reload</source>
        <translation>&amp;Wczytaj ponownie</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Anuluj</translation>
    </message>
</context>
<context>
    <name>EmptyWindowHint</name>
    <message>
        <source>Open a subtitle (File &gt; Open Subtitle, Ctrl+O) and its video (File &gt; Open Video, Ctrl+Shift+O),
or drop the files here.

Then press Ctrl+G to find the two sync points from the video&apos;s sound,
or choose them yourself with the keys (Help &gt; Keyboard and Workflow, F1).</source>
        <translation>Otwórz napisy (File &gt; Open Subtitle, Ctrl+O) i ich film (File &gt; Open Video, Ctrl+Shift+O)
albo upuść tutaj pliki.

Następnie naciśnij Ctrl+G, aby znaleźć oba punkty synchronizacji w dźwięku filmu,
albo wybierz je samodzielnie klawiszami (Help &gt; Klawiatura i sposób pracy, F1).</translation>
    </message>
</context>
<context>
    <name>EncodingMenu</name>
    <message>
        <source>Character &amp;Encoding</source>
        <translation>&amp;Kodowanie znaków</translation>
    </message>
    <message>
        <source>&amp;Auto-detect: %1</source>
        <translation>&amp;Wykryj automatycznie: %1</translation>
    </message>
</context>
<context>
    <name>FileOpening</name>
    <message>
        <source>One subtitle and one video are open at a time. Not opened:
%1</source>
        <translation>Naraz są otwarte jedne napisy i jeden film. Nie otwarto:
%1</translation>
    </message>
</context>
<context>
    <name>FormatConversion</name>
    <message>
        <source>No video is open: the frames were turned into times at %1 frames a second, the rate of the file&apos;s frame-rate line.</source>
        <translation>Nie otwarto filmu: klatki zamieniono na czasy przy %1 klatkach na sekundę, według wiersza z liczbą klatek w pliku.</translation>
    </message>
    <message>
        <source>No video is open and the file has no frame-rate line: the frames were turned into times at %1 frames a second, an assumed rate.</source>
        <translation>Nie otwarto filmu, a plik nie ma wiersza z liczbą klatek: klatki zamieniono na czasy przy przyjętych %1 klatkach na sekundę.</translation>
    </message>
    <message>
        <source>No video is open: the times were turned into frames at %1 frames a second, an assumed rate.</source>
        <translation>Nie otwarto filmu: czasy zamieniono na klatki przy przyjętych %1 klatkach na sekundę.</translation>
    </message>
    <message>
        <source>Cue %1: frame %2 lies outside the times %3 can hold (%4 to %5)</source>
        <translation>Napis %1: klatka %2 wypada poza czasy, które może zapisać format %3 (od %4 do %5)</translation>
    </message>
    <message>
        <source>Cue %1 starts later than the times %2 can hold (%3 to %4)</source>
        <translation>Napis %1 zaczyna się później, niż może zapisać format %2 (od %3 do %4)</translation>
    </message>
    <message>
        <source>Cue %1 ends later than the times %2 can hold (%3 to %4)</source>
        <translation>Napis %1 kończy się później, niż może zapisać format %2 (od %3 do %4)</translation>
    </message>
</context>
<context>
    <name>HeadlessSync</name>
    <message>
        <source>give the frame where each line begins.</source>
        <translation>podaj klatki, w których zaczynają się wiersze.</translation>
    </message>
    <message>
        <source>Nothing was written</source>
        <translation>Nic nie zapisano</translation>
    </message>
    <message>
        <source>Warning: %1: %2</source>
        <translation>Uwaga: %1: %2</translation>
    </message>
    <message>
        <source>Cannot save file %1</source>
        <translation>Nie można zapisać pliku %1</translation>
    </message>
    <message>
        <source>Another program changed it after it was read here; nothing was written.</source>
        <translation>Inny program zmienił go po odczytaniu tutaj; nic nie zapisano.</translation>
    </message>
    <message>
        <source>Note: %1</source>
        <translation>Informacja: %1</translation>
    </message>
    <message>
        <source>Line %1 is not in %2: it has %3 lines.</source>
        <translation>Wiersza %1 nie ma w %2: liczba wierszy w pliku to %3.</translation>
    </message>
    <message>
        <source>Note: the lines from line %1 to line %2 go at speed %3, unlike the others: a bad point, or a cut between them.</source>
        <translation>Informacja: wiersze od %1 do %2 mają prędkość %3, inną niż pozostałe: to zły punkt albo cięcie między nimi.</translation>
    </message>
</context>
<context>
    <name>HistoryMenu</name>
    <message>
        <source>&amp;Undo Conversion</source>
        <translation>&amp;Cofnij przeliczenie</translation>
    </message>
    <message>
        <source>&amp;Redo Conversion</source>
        <translation>&amp;Ponów przeliczenie</translation>
    </message>
</context>
<context>
    <name>KeyGuide</name>
    <message>
        <source>Up, Down</source>
        <translation>Strzałka w górę, w dół</translation>
    </message>
    <message>
        <source>the line before, the line after</source>
        <translation>poprzedni wiersz, następny wiersz</translation>
    </message>
    <message>
        <source>PageUp, PageDown</source>
        <translation>PageUp, PageDown</translation>
    </message>
    <message>
        <source>23 lines up, 23 lines down</source>
        <translation>23 wiersze w górę, 23 wiersze w dół</translation>
    </message>
    <message>
        <source>Home, End</source>
        <translation>Home, End</translation>
    </message>
    <message>
        <source>the first line, the last line</source>
        <translation>pierwszy wiersz, ostatni wiersz</translation>
    </message>
    <message>
        <source>Left, Right</source>
        <translation>Strzałka w lewo, w prawo</translation>
    </message>
    <message>
        <source>the video one frame back, one frame on</source>
        <translation>film o klatkę wstecz, o klatkę dalej</translation>
    </message>
    <message>
        <source>Shift+Left, Shift+Right</source>
        <translation>Shift+strzałka w lewo, w prawo</translation>
    </message>
    <message>
        <source>Ctrl+Left, Ctrl+Right</source>
        <translation>Ctrl+strzałka w lewo, w prawo</translation>
    </message>
    <message>
        <source>the video&apos;s first frame, its last frame</source>
        <translation>pierwsza klatka filmu, ostatnia klatka filmu</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Spacja</translation>
    </message>
    <message>
        <source>play or pause the video</source>
        <translation>odtwarzanie lub wstrzymanie filmu</translation>
    </message>
    <message>
        <source>Enter, Return</source>
        <translation>Enter, Return</translation>
    </message>
    <message>
        <source>first point: keep it and go to the last point; last point: convert (asks first)</source>
        <translation>pierwszy punkt: zachowaj go i przejdź do ostatniego punktu; ostatni punkt: przelicz (najpierw pyta)</translation>
    </message>
    <message>
        <source>Escape</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>last point: keep it and go back to the first point</source>
        <translation>ostatni punkt: zachowaj go i wróć do pierwszego punktu</translation>
    </message>
    <message>
        <source>Open the subtitle and its video (or drop both on the window).</source>
        <translation>Otwórz napisy i ich film (albo upuść oba pliki na okno).</translation>
    </message>
    <message>
        <source>First point: choose a line near the start (Up, Down), find the frame where it is spoken (Space, Left, Right), press Enter.</source>
        <translation>Pierwszy punkt: wybierz wiersz blisko początku (strzałki w górę i w dół), znajdź klatkę, w której pada ta kwestia (Spacja, strzałki w lewo i w prawo), naciśnij Enter.</translation>
    </message>
    <message>
        <source>Last point: the same with a line near the end; Enter converts every line. Ctrl+G finds both points from the video&apos;s sound instead.</source>
        <translation>Ostatni punkt: to samo z wierszem blisko końca; Enter przelicza wszystkie wiersze. Zamiast tego Ctrl+G znajduje oba punkty w dźwięku filmu.</translation>
    </message>
    <message>
        <source>Save (Ctrl+S). Ctrl+Z undoes a conversion.</source>
        <translation>Zapisz (Ctrl+S). Ctrl+Z cofa przeliczenie.</translation>
    </message>
    <message>
        <source>Workflow</source>
        <translation>Sposób pracy</translation>
    </message>
    <message>
        <source>Keys (wherever the focus is in the window)</source>
        <translation>Klawisze (działają w całym oknie, gdziekolwiek jest fokus)</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>the video 1001 frames back, 1001 frames on (a jump of 1000, then the one-frame step)</source>
        <translation>film o 1001 klatek wstecz, o 1001 klatek dalej (skok o 1000, a potem krok o jedną klatkę)</translation>
    </message>
    <message>
        <source>A video with a scene cut out or added: before the last Enter, Ctrl+P adds a point on the current line (one on the last line before the cut, one on the first after it); Tools &gt; Sync Points lists them. Points Ctrl+G finds for such a video come up one by one, each after the Enter on the one before.</source>
        <translation>Film z wyciętą lub dodaną sceną: przed ostatnim Enter Ctrl+P dodaje punkt w bieżącym wierszu (jeden w ostatnim wierszu przed cięciem, jeden w pierwszym po nim); Narzędzia &gt; Punkty synchronizacji wyświetla ich listę. Punkty, które Ctrl+G znajduje dla takiego filmu, pojawiają się po kolei, każdy po Enter na poprzednim.</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Edycja</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Widok</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Narzędzia</translation>
    </message>
</context>
<context>
    <name>OpenSubtitle</name>
    <message>
        <source>Subtitle Files</source>
        <translation>Pliki napisów</translation>
    </message>
    <message>
        <source>Open Subtitle File</source>
        <translation>Otwórz plik napisów</translation>
    </message>
</context>
<context>
    <name>OverlayFeature</name>
    <message>
        <source>Show &amp;Subtitles</source>
        <translation>Pokaż &amp;napisy</translation>
    </message>
    <message>
        <source>Show Frame &amp;Counter</source>
        <translation>Pokaż &amp;licznik klatek</translation>
    </message>
</context>
<context>
    <name>PiecewiseConversion</name>
    <message>
        <source>There is a point on line %1: a point&apos;s line must start with its frame numbers, as {100}{250}Text. Remove the point or choose a subtitle line.</source>
        <translation>W wierszu %1 jest punkt: wiersz punktu musi zaczynać się od numerów klatek, jak {100}{250}Tekst. Usuń punkt albo wybierz wiersz napisów.</translation>
    </message>
    <message>
        <source>The points are not in order</source>
        <translation>Punkty nie są po kolei</translation>
    </message>
    <message>
        <source>The point on line %1 is at video frame %2, the same frame as the point on line %3 (frame %4): a later line&apos;s point must be at a later frame. Move or remove one of them.</source>
        <translation>Punkt w wierszu %1 jest w klatce filmu %2, tej samej co punkt w wierszu %3 (klatka %4): punkt późniejszego wiersza musi być w późniejszej klatce. Przesuń albo usuń jeden z nich.</translation>
    </message>
    <message>
        <source>The point on line %1 is at video frame %2, before the point on line %3 (frame %4): a later line&apos;s point must be at a later frame. Move or remove one of them.</source>
        <translation>Punkt w wierszu %1 jest w klatce filmu %2, przed punktem w wierszu %3 (klatka %4): punkt późniejszego wiersza musi być w późniejszej klatce. Przesuń albo usuń jeden z nich.</translation>
    </message>
    <message>
        <source>Line %1 starts at subtitle frame %2, not after line %3 (frame %4), though both hold points: a point&apos;s line must start after the line of the point before it. Remove one of them.</source>
        <translation>Wiersz %1 zaczyna się w klatce napisów %2, nie po wierszu %3 (klatka %4), choć w obu są punkty: wiersz punktu musi zaczynać się po wierszu poprzedniego punktu. Usuń jeden z nich.</translation>
    </message>
    <message>
        <source>Nothing was converted</source>
        <translation>Nic nie przeliczono</translation>
    </message>
    <message>
        <source>A conversion needs two sync points or more on different lines; there is 1.</source>
        <translation>Do przeliczenia potrzeba dwóch lub więcej punktów synchronizacji w różnych wierszach; jest tylko jeden.</translation>
    </message>
    <message>
        <source>A conversion needs two sync points or more on different lines; there are none.</source>
        <translation>Do przeliczenia potrzeba dwóch lub więcej punktów synchronizacji w różnych wierszach; nie ma żadnego.</translation>
    </message>
    <message>
        <source>There is a point on line %1, which the subtitle does not have: it has %2 lines.</source>
        <translation>Jest punkt w wierszu %1, którego nie ma w napisach: liczba wierszy w napisach to %2.</translation>
    </message>
    <message>
        <source>%+.3f seconds</source>
        <translation>%+.3f s</translation>
    </message>
    <message>
        <source>%+.0f frames</source>
        <translation>%+.0f klatek</translation>
    </message>
    <message>
        <source>Lines %1 to %2: video frames %3 to %4, speed %5, offset %6</source>
        <translation>Wiersze od %1 do %2: klatki filmu od %3 do %4, prędkość %5, przesunięcie %6</translation>
    </message>
    <message>
        <source>&lt;- speed differs from the others</source>
        <translation>&lt;- prędkość inna niż w pozostałych</translation>
    </message>
    <message>
        <source>Warning: a segment whose speed differs from the others holds a bad point or a cut: check its points, or add one on each side of the cut.</source>
        <translation>Uwaga: odcinek o prędkości innej niż pozostałe zawiera zły punkt albo cięcie: sprawdź jego punkty albo dodaj po jednym z każdej strony cięcia.</translation>
    </message>
</context>
<context>
    <name>PointConversion</name>
    <message>
        <source>Line %1 is the frame-rate line (%2), not a subtitle: it is never a sync point. Choose a subtitle line.</source>
        <translation>Wiersz %1 to wiersz z liczbą klatek na sekundę (%2), a nie napis: nigdy nie jest punktem synchronizacji. Wybierz wiersz napisów.</translation>
    </message>
    <message>
        <source>Both points are on line %1: choose two different lines.</source>
        <translation>Oba punkty są w wierszu %1: wybierz dwa różne wiersze.</translation>
    </message>
    <message>
        <source>Both points&apos; lines start at subtitle frame %1: choose lines that start at different frames.</source>
        <translation>Wiersze obu punktów zaczynają się w klatce napisów %1: wybierz wiersze zaczynające się w różnych klatkach.</translation>
    </message>
    <message>
        <source>Both points are at video frame %1: %2</source>
        <translation>Oba punkty są w klatce filmu %1: %2</translation>
    </message>
    <message>
        <source>Check both points.</source>
        <translation>Sprawdź oba punkty.</translation>
    </message>
</context>
<context>
    <name>PointWalk</name>
    <message>
        <source>Suggested point %1 of %2, line %3: step the video to where the line begins, then ENTER.</source>
        <translation>Proponowany punkt %1 z %2, wiersz %3: przestaw film na klatkę, w której wiersz się zaczyna, i naciśnij ENTER.</translation>
    </message>
    <message>
        <source>Suggested point %1 of %1, line %2: ENTER converts through every point.</source>
        <translation>Proponowany punkt %1 z %1, wiersz %2: ENTER przelicza przez wszystkie punkty.</translation>
    </message>
</context>
<context>
    <name>PointsFeature</name>
    <message>
        <source>&amp;Add Sync Point</source>
        <translation>&amp;Dodaj punkt synchronizacji</translation>
    </message>
    <message>
        <source>&amp;Remove Sync Point</source>
        <translation>&amp;Usuń punkt synchronizacji</translation>
    </message>
    <message>
        <source>Sync &amp;Points...</source>
        <translation>&amp;Punkty synchronizacji...</translation>
    </message>
    <message>
        <source>No point was added</source>
        <translation>Nie dodano punktu</translation>
    </message>
    <message>
        <source>Open a subtitle first, then choose its line.</source>
        <translation>Najpierw otwórz napisy, a potem wybierz wiersz.</translation>
    </message>
    <message>
        <source>A point&apos;s video frame must be a frame number: step the video to where its line begins.</source>
        <translation>Klatka filmu w punkcie musi być numerem klatki: przejdź w filmie do miejsca, w którym zaczyna się wiersz punktu.</translation>
    </message>
    <message>
        <source>No video is open: open the video, then step to the frame where the line begins.</source>
        <translation>Nie otwarto filmu: otwórz film i przejdź do klatki, w której zaczyna się wiersz.</translation>
    </message>
    <message>
        <source>No point was removed</source>
        <translation>Nie usunięto punktu</translation>
    </message>
    <message>
        <source>Line %1 holds no added point. The first and last point are set with Enter.</source>
        <translation>W wierszu %1 nie ma dodanego punktu. Pierwszy i ostatni punkt ustawia się klawiszem Enter.</translation>
    </message>
    <message>
        <source>Added</source>
        <translation>Dodany</translation>
    </message>
    <message>
        <source>First</source>
        <translation>Pierwszy</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>Ostatni</translation>
    </message>
    <message>
        <source>%1 (differs)</source>
        <translation>%1 (odstaje)</translation>
    </message>
    <message>
        <source>%+.3f s</source>
        <translation>%+.3f s</translation>
    </message>
    <message>
        <source>%+.0f frames</source>
        <translation>%+.0f klatek</translation>
    </message>
    <message>
        <source>Enter stores the first and the last point; Ctrl+P adds one on the current line.</source>
        <translation>Enter zapamiętuje pierwszy i ostatni punkt; Ctrl+P dodaje punkt w bieżącym wierszu.</translation>
    </message>
    <message>
        <source>A segment whose speed differs from the others holds a bad point or a cut.</source>
        <translation>Odcinek o prędkości innej niż pozostałe zawiera zły punkt albo cięcie.</translation>
    </message>
    <message>
        <source>Each speed and offset is the segment&apos;s from its point to the next.</source>
        <translation>Każda prędkość i przesunięcie dotyczy odcinka od danego punktu do następnego.</translation>
    </message>
    <message>
        <source>Sync Points</source>
        <translation>Punkty synchronizacji</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>Punkt</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Wiersz</translation>
    </message>
    <message>
        <source>Frame</source>
        <translation>Klatka</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Prędkość</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Przesunięcie</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Displays help on commandline options.</source>
        <translation>Wyświetla pomoc dotyczącą opcji wiersza poleceń.</translation>
    </message>
    <message>
        <source>Displays help including Qt specific options.</source>
        <translation>Wyświetla pomoc, łącznie z opcjami Qt.</translation>
    </message>
</context>
<context>
    <name>QProgressDialog</name>
    <message>
        <source>Opening video</source>
        <translation>Otwieranie filmu</translation>
    </message>
    <message>
        <source>Reading %1...</source>
        <translation>Czytanie %1...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
</context>
<context>
    <name>RecentFiles</name>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Ostatnio otwierane</translation>
    </message>
    <message>
        <source>Video: %1</source>
        <translation>Film: %1</translation>
    </message>
    <message>
        <source>Subtitle: %1</source>
        <translation>Napisy: %1</translation>
    </message>
    <message>
        <source>&amp;Clear List</source>
        <translation>&amp;Wyczyść listę</translation>
    </message>
    <message>
        <source>%1 is no longer there: it may have been moved, renamed or deleted.
It stays in File &gt; Open Recent until the list is cleared.</source>
        <translation>Pliku %1 już tam nie ma: mógł zostać przeniesiony, przemianowany lub usunięty.
Zostaje w File &gt; Ostatnio otwierane, dopóki lista nie zostanie wyczyszczona.</translation>
    </message>
</context>
<context>
    <name>SaveDefaults</name>
    <message>
        <source>%1 Files</source>
        <translation>Pliki %1</translation>
    </message>
</context>
<context>
    <name>SoundStrip</name>
    <message>
        <source>No sound track</source>
        <translation>Brak ścieżki dźwiękowej</translation>
    </message>
    <message>
        <source>Reading the sound…</source>
        <translation>Czytanie dźwięku…</translation>
    </message>
    <message>
        <source>First</source>
        <translation>Pierwszy</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>Ostatni</translation>
    </message>
    <message>
        <source>No sound device</source>
        <translation>Brak urządzenia dźwiękowego</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>Around the red cursor: the sound, the subtitle&apos;s lines (numbered along the top)
and the sync points.
Green along the bottom: speech, as the suggestion weighs it against the sound&apos;s average,
taller and brighter where it is clearer; music alone stays low.</source>
        <translation>Wokół czerwonego kursora: dźwięk, wiersze napisów (numerowane u góry)
i punkty synchronizacji.
Zielone na dole: mowa, tak jak ocenia ją propozycja, na tle średniej całego dźwięku,
wyższa i jaśniejsza tam, gdzie jest wyraźniejsza; sama muzyka zostaje nisko.</translation>
    </message>
    <message>
        <source>Cyan bars above it: where the last suggestion places the lines,
each from a taller tick, numbered as along the top.</source>
        <translation>Turkusowe paski nad nią: gdzie ostatnia propozycja umieszcza wiersze,
każdy od wyższej kreski, z numerem jak u góry.</translation>
    </message>
    <message>
        <source>A click goes there; Ctrl+wheel zooms.</source>
        <translation>Kliknięcie przenosi w to miejsce; Ctrl+kółko zmienia powiększenie.</translation>
    </message>
</context>
<context>
    <name>SoundStripFeature</name>
    <message>
        <source>Show S&amp;ound</source>
        <translation>Pokaż &amp;dźwięk</translation>
    </message>
</context>
<context>
    <name>StandardShortcuts</name>
    <message>
        <source>&amp;Keyboard and Workflow...</source>
        <translation>&amp;Klawiatura i sposób pracy...</translation>
    </message>
    <message>
        <source>Keyboard and Workflow</source>
        <translation>Klawiatura i sposób pracy</translation>
    </message>
</context>
<context>
    <name>SubtitleDocument</name>
    <message>
        <source>Cannot save file %1</source>
        <translation>Nie można zapisać pliku %1</translation>
    </message>
    <message>
        <source>Cuemender never writes such a file, so that none of its bytes is lost.</source>
        <translation>Cuemender nigdy nie zapisuje takiego pliku, aby nie utracić żadnego jego bajtu.</translation>
    </message>
    <message>
        <source>Cannot convert the subtitle</source>
        <translation>Nie można przeliczyć napisów</translation>
    </message>
    <message>
        <source>Cuemender never converts such a file, so that none of its bytes is lost.</source>
        <translation>Cuemender nigdy nie przelicza takiego pliku, aby nie utracić żadnego jego bajtu.</translation>
    </message>
</context>
<context>
    <name>Suggest</name>
    <message>
        <source>The points are found by matching the subtitle&apos;s lines to the speech in the video&apos;s sound.</source>
        <translation>Punkty są znajdowane przez dopasowanie wierszy napisów do mowy w dźwięku filmu.</translation>
    </message>
    <message>
        <source>Open a subtitle (Ctrl+O) and a video (Ctrl+Shift+O) first.</source>
        <translation>Najpierw otwórz napisy (Ctrl+O) i film (Ctrl+Shift+O).</translation>
    </message>
    <message>
        <source>Open a subtitle (Ctrl+O) first.</source>
        <translation>Najpierw otwórz napisy (Ctrl+O).</translation>
    </message>
    <message>
        <source>Open a video (Ctrl+Shift+O) first.</source>
        <translation>Najpierw otwórz film (Ctrl+Shift+O).</translation>
    </message>
    <message>
        <source>The video has no sound track to find speech in. Choose the points by hand: Enter stores the first one.</source>
        <translation>Film nie ma ścieżki dźwiękowej, w której można by szukać mowy. Wybierz punkty ręcznie: Enter zapamiętuje pierwszy z nich.</translation>
    </message>
</context>
<context>
    <name>SuggestFeature</name>
    <message>
        <source>Suggest Sync Points</source>
        <translation>Zaproponuj punkty synchronizacji</translation>
    </message>
    <message>
        <source>Fitting the lines</source>
        <translation>Dopasowywanie wierszy</translation>
    </message>
</context>
<context>
    <name>SyncPoints</name>
    <message>
        <source>No point was stored</source>
        <translation>Nie zapamiętano punktu</translation>
    </message>
    <message>
        <source>Nothing was converted</source>
        <translation>Nic nie przeliczono</translation>
    </message>
</context>
<context>
    <name>SyncSuggestion</name>
    <message>
        <source>cancelled.</source>
        <translation>anulowano.</translation>
    </message>
    <message>
        <source>between %1 and %2</source>
        <translation>między %1 a %2</translation>
    </message>
    <message>
        <source>near %1</source>
        <translation>w okolicy %1</translation>
    </message>
    <message>
        <source>no single map fits the whole subtitle: a cut (a stretch added to the video, about %1 s) is likely %2 of the video. Check there.</source>
        <translation>do całych napisów nie pasuje żadne jedno przeliczenie: cięcie (fragment dodany do filmu, około %1 s) jest prawdopodobne %2 filmu. Sprawdź to miejsce.</translation>
    </message>
    <message>
        <source>no single map fits the whole subtitle: a cut (a stretch missing from the video, about %1 s) is likely %2 of the video. Check there.</source>
        <translation>do całych napisów nie pasuje żadne jedno przeliczenie: cięcie (fragment brakujący w filmie, około %1 s) jest prawdopodobne %2 filmu. Sprawdź to miejsce.</translation>
    </message>
    <message>
        <source>the subtitle&apos;s lines follow the speech up to %1 of the video and not after it: a cut is likely %2 (or music or noise hides the speech from there on). Check there.</source>
        <translation>wiersze napisów podążają za mową do %1 filmu, a dalej już nie: cięcie jest prawdopodobne %2 (albo od tego miejsca muzyka lub hałas zagłuszają mowę). Sprawdź to miejsce.</translation>
    </message>
    <message>
        <source>the subtitle&apos;s lines follow the speech from %1 of the video on and not before it: a cut is likely %2 (or music or noise hides the speech before it). Check there.</source>
        <translation>wiersze napisów podążają za mową od %1 filmu, a wcześniej nie: cięcie jest prawdopodobne %2 (albo wcześniej muzyka lub hałas zagłuszają mowę). Sprawdź to miejsce.</translation>
    </message>
    <message>
        <source>the subtitle&apos;s lines follow the speech in parts only (the film may have a cut, or music or noise hides the speech in places).</source>
        <translation>wiersze napisów podążają za mową tylko częściowo (film może mieć cięcie albo miejscami muzyka lub hałas zagłuszają mowę).</translation>
    </message>
    <message>
        <source>the subtitle&apos;s lines do not follow the speech (music or noise may hide it, or the subtitle belongs to another film).</source>
        <translation>wiersze napisów nie podążają za mową (może ją zagłuszać muzyka lub hałas albo napisy należą do innego filmu).</translation>
    </message>
    <message>
        <source>no clear start of speech lies under a line near the start and the end.</source>
        <translation>pod wierszami blisko początku i końca nie ma wyraźnego początku mowy.</translation>
    </message>
    <message>
        <source>No fit found that can be trusted: %1</source>
        <translation>Nie znaleziono wiarygodnego dopasowania: %1</translation>
    </message>
    <message>
        <source>same frame rate</source>
        <translation>ta sama liczba klatek na sekundę</translation>
    </message>
    <message>
        <source>frame rate %g to %g fps</source>
        <translation>liczba klatek na sekundę z %g na %g</translation>
    </message>
    <message>
        <source>scale %.5f</source>
        <translation>skala %.5f</translation>
    </message>
    <message>
        <source>(the lines look timed by hand, a little before the speech as usual)</source>
        <translation>(wiersze wyglądają na ustawiane ręcznie, jak zwykle nieco przed mową)</translation>
    </message>
    <message>
        <source>Found %s, offset %+.2f s: %.0f%% of the subtitle&apos;s lines begin within %.2f s of a start of speech, against %.0f%% when they are moved elsewhere in the sound%s. Check both points, then convert as usual.</source>
        <translation>Znaleziono: %s, przesunięcie %+.2f s: %.0f%% wierszy napisów zaczyna się najwyżej %.2f s od początku mowy, wobec %.0f%% po przeniesieniu ich w inne miejsce dźwięku%s. Sprawdź oba punkty, a potem przelicz jak zwykle.</translation>
    </message>
    <message>
        <source>Found %s, offset %+.2f s. The lines look timed by hand: their starts scatter by about %.2f s around the speech, a little before it as usual. Laid this way, the lines lie on speech %.0f%% of their time, against %.0f%% when they are moved elsewhere in the sound. Check both points, then convert as usual.</source>
        <translation>Znaleziono: %s, przesunięcie %+.2f s. Wiersze wyglądają na ustawiane ręcznie: ich początki rozrzucone są o około %.2f s wokół mowy, jak zwykle nieco przed nią. Tak ułożone wiersze leżą na mowie przez %.0f%% swojego czasu, wobec %.0f%% po przeniesieniu ich w inne miejsce dźwięku. Sprawdź oba punkty, a potem przelicz jak zwykle.</translation>
    </message>
    <message>
        <source>the lines follow the speech as well in more than one place (the sound repeats itself): nothing tells which is right.</source>
        <translation>wiersze pasują do mowy równie dobrze w więcej niż jednym miejscu (dźwięk się powtarza): nic nie wskazuje, które jest właściwe.</translation>
    </message>
    <message>
        <source>a stretch missing or added between %1 and %2 of the video</source>
        <translation>fragment brakujący lub dodany między %1 a %2 filmu</translation>
    </message>
    <message>
        <source>a stretch missing or added near %1 of the video</source>
        <translation>fragment brakujący lub dodany w okolicy %1 filmu</translation>
    </message>
    <message>
        <source>%1 s missing between %2 and %3 of the video</source>
        <translation>brak %1 s między %2 a %3 filmu</translation>
    </message>
    <message>
        <source>%1 s missing near %2 of the video</source>
        <translation>brak %1 s w okolicy %2 filmu</translation>
    </message>
    <message>
        <source>%1 s added between %2 and %3 of the video</source>
        <translation>dodane %1 s między %2 a %3 filmu</translation>
    </message>
    <message>
        <source>%1 s added near %2 of the video</source>
        <translation>dodane %1 s w okolicy %2 filmu</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>The film has a cut: %1.</source>
        <translation>Film ma cięcie: %1.</translation>
    </message>
    <message>
        <source>The film has %1 cuts: %2.</source>
        <translation>Film ma cięcia (%1): %2.</translation>
    </message>
    <message>
        <source>Each part was fitted on its own: %1 points for %2 of its %3 parts.</source>
        <translation>Każdą część dopasowano osobno: punkty (%1) dla %2 z %3 części.</translation>
    </message>
    <message>
        <source>Lines %1 to %2 follow no map that can be trusted: no points for them.</source>
        <translation>Wiersze od %1 do %2 nie pasują do żadnego przeliczenia, któremu można ufać: brak dla nich punktów.</translation>
    </message>
    <message>
        <source>Check every point, then convert.</source>
        <translation>Sprawdź każdy punkt, a potem przelicz.</translation>
    </message>
    <message>
        <source>Check every point and add the missing ones.</source>
        <translation>Sprawdź każdy punkt i dodaj brakujące.</translation>
    </message>
</context>
<context>
    <name>TextEncoding</name>
    <message>
        <source>Unicode (UTF-8)</source>
        <translation>Unicode (UTF-8)</translation>
    </message>
    <message>
        <source>Central European (Windows-1250)</source>
        <translation>Środkowoeuropejskie (Windows-1250)</translation>
    </message>
    <message>
        <source>Central European (ISO-8859-2)</source>
        <translation>Środkowoeuropejskie (ISO-8859-2)</translation>
    </message>
    <message>
        <source>Cyrillic (Windows-1251)</source>
        <translation>Cyrylica (Windows-1251)</translation>
    </message>
    <message>
        <source>Cyrillic (KOI8-R)</source>
        <translation>Cyrylica (KOI8-R)</translation>
    </message>
    <message>
        <source>Western (Windows-1252)</source>
        <translation>Zachodnioeuropejskie (Windows-1252)</translation>
    </message>
    <message>
        <source>Greek (Windows-1253)</source>
        <translation>Greckie (Windows-1253)</translation>
    </message>
    <message>
        <source>Turkish (Windows-1254)</source>
        <translation>Tureckie (Windows-1254)</translation>
    </message>
    <message>
        <source>Arabic (Windows-1256)</source>
        <translation>Arabskie (Windows-1256)</translation>
    </message>
    <message>
        <source>Baltic (Windows-1257)</source>
        <translation>Bałtyckie (Windows-1257)</translation>
    </message>
</context>
<context>
    <name>TimedFormat</name>
    <message>
        <source>Cue %1: &apos;%2&apos; is not a valid %3 Dialogue line</source>
        <translation>Napis %1: &apos;%2&apos; nie jest poprawnym wierszem Dialogue formatu %3</translation>
    </message>
    <message>
        <source>Cue %1: &apos;%2&apos; is not a valid %3 line</source>
        <translation>Napis %1: &apos;%2&apos; nie jest poprawnym wierszem %3</translation>
    </message>
    <message>
        <source>Cue %1: the new time is negative</source>
        <translation>Napis %1: nowy czas jest ujemny</translation>
    </message>
    <message>
        <source>Cue %1: the new time is past %2</source>
        <translation>Napis %1: nowy czas przekracza %2</translation>
    </message>
    <message>
        <source>Cue %1: &apos;%2&apos; is not a valid WebVTT time line</source>
        <translation>Napis %1: &apos;%2&apos; nie jest poprawnym wierszem czasu WebVTT</translation>
    </message>
    <message>
        <source>Cue %1: &apos;%2&apos; is not a valid SubRip time line</source>
        <translation>Napis %1: &apos;%2&apos; nie jest poprawnym wierszem czasu formatu SubRip</translation>
    </message>
    <message>
        <source>at place %1</source>
        <translation>na pozycji %1</translation>
    </message>
</context>
<context>
    <name>UnreadableSubtitle</name>
    <message>
        <source>The file is empty: it holds no subtitle lines.</source>
        <translation>Plik jest pusty: nie ma w nim wierszy napisów.</translation>
    </message>
    <message>
        <source>The file is written in UTF-16, which Cuemender does not read. Save it as UTF-8 in a text editor, then open it again.</source>
        <translation>Plik jest zapisany w UTF-16, którego Cuemender nie czyta. Zapisz go jako UTF-8 w edytorze tekstu i otwórz ponownie.</translation>
    </message>
    <message>
        <source>The file is not a text file: it holds bytes no subtitle file has (is it a video, or a compressed file?).</source>
        <translation>To nie jest plik tekstowy: zawiera bajty, jakich nie ma żaden plik napisów (czy to film albo plik skompresowany?).</translation>
    </message>
    <message>
        <source>No line of the file is a MicroDVD subtitle line ({start}{end}text) or a SubRip time line: it is no subtitle file Cuemender reads.</source>
        <translation>Żaden wiersz pliku nie jest wierszem napisów MicroDVD ({start}{end}tekst) ani wierszem czasu SubRip: to nie jest plik napisów, który Cuemender czyta.</translation>
    </message>
</context>
<context>
    <name>UnreadableWarning</name>
    <message>
        <source>Open Subtitle</source>
        <translation>Otwieranie napisów</translation>
    </message>
</context>
<context>
    <name>UnsavedWork</name>
    <message>
        <source>Save the changes to %1 before closing it?</source>
        <translation>Zapisać zmiany w %1 przed zamknięciem?</translation>
    </message>
    <message>
        <source>The re-timed lines are lost if you don&apos;t save them.</source>
        <translation>Wiersze z nowymi czasami przepadną, jeśli ich nie zapiszesz.</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Zapisz</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Odrzuć</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Anuluj</translation>
    </message>
</context>
<context>
    <name>VideoSound</name>
    <message>
        <source>Opening video</source>
        <translation>Otwieranie filmu</translation>
    </message>
    <message>
        <source>Finding speech</source>
        <translation>Szukanie mowy</translation>
    </message>
</context>
<context>
    <name>WindowTitle</name>
    <message>
        <source>%1, 25 fps assumed</source>
        <translation>%1, przyjęto 25 kl./s</translation>
    </message>
</context>
</TS>
