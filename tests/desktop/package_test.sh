#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of a build tree into a scratch folder and checks what it holds.
# usage: package_test.sh BUILD_DIR SCRATCH_DIR VERSION APP_ID
set -eu
build=$1 scratch=$2 version=$3 id=$4
rm -rf "$scratch"
mkdir -p "$scratch"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 || {
  cat "$scratch/cpack.log"; exit 1; }
deb="$scratch/cuemender_${version}_$(dpkg --print-architecture).deb"
test -f "$deb" || { echo "no $deb"; ls "$scratch"; exit 1; }

dpkg-deb --contents "$deb" | awk '{ print $1, $6 }' >"$scratch/files"
fail=0
expect() {  # mode path
  grep -qxF -e "$1 $2" "$scratch/files" || { echo "missing: $1 $2"; fail=1; }
}
expect -rwxr-xr-x ./usr/bin/cuemender
expect -rw-r--r-- "./usr/share/applications/$id.desktop"
expect -rw-r--r-- "./usr/share/metainfo/$id.metainfo.xml"
expect -rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/cuemender.svg
for size in 32 48 64 128 256; do
  expect -rw-r--r-- "./usr/share/icons/hicolor/${size}x${size}/apps/cuemender.png"
done
expect -rw-r--r-- ./usr/share/man/man1/cuemender.1.gz
expect -rw-r--r-- ./usr/share/doc/cuemender/copyright
expect -rw-r--r-- ./usr/share/doc/cuemender/changelog.gz

# Dependencies come from the libraries the program links.
depends=$(dpkg-deb --field "$deb" Depends)
for lib in libc6 libqt6widgets6 libqt6multimedia6 libavformat libavcodec libswscale; do
  echo "$depends" | grep -q "$lib" || { echo "Depends lacks $lib: $depends"; fail=1; }
done
# The licence is stated where Debian and the software centres look for it, and the manual page
# covers the command line without a window.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/cuemender/copyright | grep -qx 'License: GPL-3+' ||
  { echo "copyright names no GPL-3+"; fail=1; }
dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/metainfo/$id.metainfo.xml" |
  grep -q '<project_license>GPL-3.0-or-later</project_license>' || { echo "metainfo names no licence"; fail=1; }
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/man/man1/cuemender.1.gz | gzip -dc | grep -q 'suggest' ||
  { echo "manual page lacks --suggest"; fail=1; }
# The program is stripped: no debug sections.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/cuemender >"$scratch/cuemender"
if readelf -S "$scratch/cuemender" | grep -q '\.debug_info'; then echo "binary not stripped"; fail=1; fi
[ $fail -eq 0 ] || { cat "$scratch/files"; exit 1; }
