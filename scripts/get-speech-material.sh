#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Real human speech with known text, from Debian packages, for measuring and testing the speech
# work (voice detection, suggested sync points). Only `apt-get download` is used; nothing is
# installed. Idempotent: what is already there is kept.
#
#   get-speech-material.sh [DIR]   DIR defaults to ${XDG_CACHE_HOME:-$HOME/.cache}/cuemender/speech-material
#                                  (about 120 MB of downloads, 300 MB decoded)
#
# DIR/en/      568 US English telephone prompts, read in a studio (asterisk-core-sounds-en-g722,
#              CC-BY-SA-3.0), 16 kHz G.722 (ffmpeg reads them with -f g722), and clips.tsv:
#              path<TAB>transcript
# DIR/cs/      1,782 Czech lines of acted game dialogue, 101 minutes (fillets-ng-data-cs, GPL-2+),
#              and clips.tsv: path<TAB>Czech text<TAB>English original
# DIR/music/   four music tracks of the same game (fillets-ng-data, GPL-2+), to lay under speech
# DIR/librivox/  five read sentences from a public-domain audiobook, with a transcription
#              (pocketsphinx-testdata, BSD-2)
set -euo pipefail
out=${1:-${XDG_CACHE_HOME:-$HOME/.cache}/cuemender/speech-material}
cache=$out/.cache; mkdir -p "$cache"
exec 9>"$out/.lock"; flock 9  # one run at a time (tests may start it in parallel)
deb() {  # PKG -> its unpacked tree in $cache/PKG
    local p=$1
    if [ ! -d "$cache/$p" ]; then
        ls "$cache/${p}"_*.deb >/dev/null 2>&1 || (cd "$cache" && apt-get download "$p" >/dev/null 2>&1) \
            || { apt-get update >/dev/null && (cd "$cache" && apt-get download "$p" >/dev/null 2>&1); }
        dpkg-deb -x "$cache/${p}"_*.deb "$cache/$p"
    fi
}
deb asterisk-core-sounds-en; deb asterisk-core-sounds-en-g722
mkdir -p "$out/en"
if [ ! -f "$out/en/clips.tsv" ]; then
    src=$cache/asterisk-core-sounds-en-g722/usr/share/asterisk/sounds/en_US_f_Allison
    zcat "$cache/asterisk-core-sounds-en/usr/share/doc/asterisk-core-sounds-en/core-sounds-en.txt.gz" |
    python3 -c '
import os, re, sys
src = sys.argv[1]
for l in sys.stdin:
    m = re.match(r"^([^;:\s][^:]*):\s*(.*)$", l.rstrip("\n"))
    if not m: continue
    name, text = m.group(1).strip(), m.group(2).strip()
    path = os.path.join(src, name + ".g722")
    if text and not text.startswith("[") and os.path.exists(path): print(f"{path}\t{text}")
' "$src" > "$out/en/clips.tsv"
fi
deb fillets-ng-data; deb fillets-ng-data-cs
mkdir -p "$out/cs" "$out/music"
if [ ! -f "$out/cs/clips.tsv" ]; then
    python3 - "$cache/fillets-ng-data-cs/usr/share/games/fillets-ng" "$cache/fillets-ng-data/usr/share/games/fillets-ng" > "$out/cs/clips.tsv" <<'PY'
import glob, os, re, sys
cs, data = sys.argv[1], sys.argv[2]
# script/LEVEL/*dialogs_cs.lua: dialogId("key", "font", "English original") dialogStr("Czech text")
czech, english = {}, {}
for fn in glob.glob(os.path.join(data, "script", "*", "*dialogs_cs.lua")):
    for m in re.finditer(r'dialogId\("([^"]+)",\s*"[^"]*",\s*"((?:[^"\\]|\\.)*)"\)\s*dialogStr\("((?:[^"\\]|\\.)*)"\)',
                         open(fn, encoding="utf-8", errors="replace").read()):
        english[m.group(1)], czech[m.group(1)] = m.group(2), m.group(3)
for path in sorted(glob.glob(os.path.join(cs, "sound", "*", "cs", "*.ogg"))):
    key = os.path.basename(path)[:-4]
    if key in czech: print(f"{path}\t{czech[key]}\t{english.get(key, '')}")
PY
fi
cp -n "$cache/fillets-ng-data/usr/share/games/fillets-ng/music/"rybky0[1-4].ogg "$out/music/" 2>/dev/null || true
deb pocketsphinx-testdata
mkdir -p "$out/librivox"; cp -n "$cache/pocketsphinx-testdata/usr/share/pocketsphinx/test/data/librivox/"* "$out/librivox/"
echo "$out: $(wc -l < "$out/en/clips.tsv") English clips, $(wc -l < "$out/cs/clips.tsv") Czech clips, $(ls "$out/music" | wc -l) music tracks"

# DIR/bank/: every clip decoded once to 16 kHz mono 16-bit little-endian samples, so the tests and
# benchmarks can lay films out in memory without running ffmpeg per clip:
#   LANG.s16  the clips one after the other     LANG.idx  one line per clip: first sample, count
#             (en: every clip of clips.tsv; cs: every third)
#   music.s16 and music.idx likewise for the music tracks
mkdir -p "$out/bank"
bank() {  # NAME, then the clip paths on standard input (a clip path may be followed by a tab)
    local name=$1
    [ -f "$out/bank/$name.idx" ] && return 0
    cat > "$out/bank/$name.list"
    python3 - "$out/bank/$name" <<'PY'
import os, subprocess, sys
base = sys.argv[1]
at = 0
with open(base + ".s16.part", "wb") as pcm, open(base + ".idx.part", "w") as idx:
    for line in open(base + ".list", encoding="utf-8", errors="replace").read().splitlines():
        path = line.split("\t")[0]
        if not path: continue
        fmt = ["-f", "g722"] if path.endswith(".g722") else []
        data = subprocess.run(["ffmpeg", "-v", "error", *fmt, "-i", path, "-ac", "1", "-ar", "16000",
                               "-f", "s16le", "-"], capture_output=True).stdout
        count = len(data) // 2
        pcm.write(data[:count * 2])
        idx.write(f"{at}\t{count}\n")
        at += count
os.replace(base + ".s16.part", base + ".s16")
os.replace(base + ".idx.part", base + ".idx")
os.remove(base + ".list")
PY
}
bank en < "$out/en/clips.tsv"
bank cs < <(awk 'NR % 3 == 1' "$out/cs/clips.tsv")  # a third of the lines, from every level: 34 minutes
bank music < <(ls "$out/music/"*.ogg)
echo "$out/bank: $(ls "$out/bank" | tr '\n' ' ')"
