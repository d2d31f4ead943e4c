#!/usr/bin/env bash
# Puts the page around the compiled game: names each part's file by its
# contents, copies the page's files and icons into SITE_DIR (which already
# holds barbershop.js and .wasm, and the game's files in parts with their
# table, parts.json), writes the table into the page, and writes the service
# worker with each file's hash and a version made of them.
#   host/web/site/assemble.sh SITE_DIR ASSETS_DIR
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 SITE_DIR ASSETS_DIR" >&2
  exit 2
fi
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
site="$1"
assets="$2"

for file in barbershop.js barbershop.wasm parts.json; do
  if [ ! -f "$site/$file" ]; then
    echo "assemble.sh: $site/$file is missing; compile the game first" >&2
    exit 1
  fi
done
icons=(icon_32.png icon_192.png icon_512.png icon_maskable_192.png icon_maskable_512.png)
for icon in "${icons[@]}"; do
  if [ ! -f "$assets/$icon" ]; then
    echo "assemble.sh: $assets/$icon is missing; build the art first" >&2
    exit 1
  fi
done

# Each part's file is named by what it holds (NAME.HASH.EXT, the first 16
# hex digits of its SHA-256): a page only ever gets the files of its own
# build, as another build's file of that part has another name. A page still
# running an older build that finds its file gone from the site loads the
# new build (page.js). Made again after a change, a part gets its new name
# and the old name and its precompressed copies go.
while IFS= read -r file; do
  hash="$(sha256sum < "$site/$file" | cut -c1-16)"
  plain="$(printf '%s\n' "$file" | sed -E 's/\.[0-9a-f]{16}(\.[^.]*)$/\1/')"
  named="${plain%.*}.$hash.${plain##*.}"
  [ "$file" = "$named" ] && continue
  mv "$site/$file" "$site/$named"
  rm -f "$site/$file.gz" "$site/$file.br"
  sed -i "s|\"file\":\"$file\"|\"file\":\"$named\"|" "$site/parts.json"
done < <(grep -o '"file":"[^"]*"' "$site/parts.json" | cut -d'"' -f4)

cp "$here/page.css" "$here/page.js" "$here/manifest.webmanifest" "$site/"
# The page's head holds the table of the parts (with the program's size, for
# the loading bar) and parts.js, so the first of them is on its way before
# anything else is asked for.
awk -v wasm="$(stat -c %s "$site/barbershop.wasm")" '
  FILENAME == ARGV[1] { js = js $0 "\n"; next }
  FILENAME == ARGV[2] { table = table $0; next }
  {
    if ((at = index($0, "@PARTS_JS@"))) $0 = substr($0, 1, at - 1) js substr($0, at + 10)
    if ((at = index($0, "@PARTS@"))) $0 = substr($0, 1, at - 1) "{\"wasm\":" wasm "," substr(table, 2) substr($0, at + 7)
    print
  }' "$here/parts.js" "$site/parts.json" "$here/index.html" > "$site/index.html"
for icon in "${icons[@]}"; do
  cp "$assets/$icon" "$site/"
done

# Every file but the worker itself (and the precompressed copies, which a
# host sends in the files' stead), in a fixed order, each with its SHA-256:
# the worker keeps a new version only when every file it fetched matches.
files=()
while IFS= read -r file; do
  files+=("$file")
done < <(cd "$site" && find . -type f ! -name sw.js ! -name '.*' ! -name '*.gz' ! -name '*.br' |
  sed 's|^\./||' | LC_ALL=C sort)

list="{"
while read -r hash file; do
  list+="\"./$file\": \"$hash\", "
done < <(cd "$site" && sha256sum "${files[@]}")
list="${list%, }}"

# The worker's own code is part of the version too, so the same build gives
# the same version and any change gives another.
version="$( (printf '%s\n' "$list"; sha256sum < "$here/sw.js.in") | sha256sum | cut -c1-16)"

sed -e "s|@VERSION@|$version|" -e "s|@FILES@|$list|" "$here/sw.js.in" > "$site/sw.js"
echo "assemble.sh: $site holds ${#files[@]} files, offline version $version"
