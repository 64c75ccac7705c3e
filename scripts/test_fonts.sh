#!/usr/bin/env bash
# Puts the font sets the window tests run a second time under into
# build/test-fonts/: Debian's font packages are downloaded and unpacked there
# (not installed, so the machine's own programs keep their fonts), and each
# set gets a fontconfig file that adds its folders and names its families.
# A test run picks a set with FONTCONFIG_FILE=build/test-fonts/<set>.conf.
#
# Without the packages (no network) it says so and leaves the sets out;
# ZEK_REQUIRE_FONTS=1 makes that an error.
set -euo pipefail
cd "$(dirname "$0")/.."
out="$PWD/build/test-fonts"
pkgs=(fonts-noto-core fonts-noto-mono fonts-liberation2 fonts-cantarell)

# set name, sans-serif family, monospace family, font folders
sets=(
  "noto|Noto Sans|Noto Sans Mono|noto-sans noto-mono"
  "dejavu-notomono|DejaVu Sans|Noto Sans Mono|noto-mono"
  "liberation|Liberation Sans|Liberation Mono|liberation"
  "cantarell|Cantarell|DejaVu Sans Mono|cantarell"
)

complete() {
  for s in "${sets[@]}"; do
    [ -f "$out/${s%%|*}.conf" ] || return 1
  done
}
if complete; then
  exit 0
fi

give_up() {
  echo "test fonts: $1; the window tests run under the machine's fonts only" >&2
  [ "${ZEK_REQUIRE_FONTS:-0}" = "1" ] && exit 1
  exit 0
}

mkdir -p "$out/debs"
fetch() { (cd "$out/debs" && apt-get download "${pkgs[@]}" >/dev/null 2>&1); }
if ! fetch; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq >/dev/null 2>&1 || true
  fetch || give_up "the font packages could not be downloaded"
fi
command -v dpkg-deb >/dev/null || give_up "dpkg-deb is missing"

tmp="$out/unpacked"
rm -rf "$tmp"
mkdir -p "$tmp"
for deb in "$out"/debs/*.deb; do
  dpkg-deb -x "$deb" "$tmp"
done

# Only the families a set names, so that no other one takes over a generic name.
pick() {
  local folder="$out/fonts/$1"
  shift
  rm -rf "$folder"
  mkdir -p "$folder"
  for pattern in "$@"; do
    find "$tmp/usr/share/fonts" -name "$pattern" -exec cp {} "$folder/" \;
  done
  ls "$folder"/* >/dev/null 2>&1 || give_up "no $1 fonts in the packages"
}
pick noto-sans 'NotoSans-Regular.ttf' 'NotoSans-Bold.ttf' 'NotoSans-Italic.ttf' 'NotoSans-BoldItalic.ttf'
pick noto-mono 'NotoSansMono-Regular.ttf' 'NotoSansMono-Bold.ttf'
pick liberation 'LiberationSans-*.ttf' 'LiberationMono-*.ttf'
pick cantarell 'Cantarell-Regular.otf' 'Cantarell-Bold.otf'
rm -rf "$tmp" "$out/debs"

for s in "${sets[@]}"; do
  IFS='|' read -r name sans mono folders <<<"$s"
  {
    echo '<?xml version="1.0"?>'
    echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
    echo '<fontconfig>'
    for f in $folders; do
      echo "  <dir>$out/fonts/$f</dir>"
    done
    echo "  <cachedir>$out/cache</cachedir>"
    echo '  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>'
    # After the machine's own rules, at the head of the list they made.
    for generic in "sans-serif|$sans" "monospace|$mono"; do
      echo "  <match target=\"pattern\"><test name=\"family\"><string>${generic%%|*}</string></test>"
      echo "    <edit name=\"family\" mode=\"prepend_first\" binding=\"strong\"><string>${generic#*|}</string></edit></match>"
    done
    echo '</fontconfig>'
  } >"$out/$name.conf.new"
  mv "$out/$name.conf.new" "$out/$name.conf"
done
echo "test fonts: ${#sets[@]} font sets in $out"
