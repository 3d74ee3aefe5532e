#!/usr/bin/env bash
# Compares the books modes of two builds of the program on the same shops (books_shops.py): the
# output of --export-csv (the file and what it names) and of --check byte for byte, and the copy
# --reprint makes word for word with its places on the page (pdftotext -bbox, without the
# document's date), with the exit codes of each. Prints one line per comparison and fails when
# any differs.
#
#   bench/compare_books_outputs.sh BEFORE_PROGRAM AFTER_PROGRAM [WORK_FOLDER]
set -uo pipefail

if (($# < 2)); then
  sed -n '2,7p' "$0"
  exit 2
fi
before=$(realpath "$1")
after=$(realpath "$2")
work=${3:-$(mktemp -d)}
mkdir -p "$work"
here=$(dirname "${BASH_SOURCE[0]}")
command -v pdftotext >/dev/null || { echo "compare: pdftotext is missing (poppler-utils)"; exit 2; }

differences=0
same() {  # NAME FILE_BEFORE FILE_AFTER
  if cmp -s "$2" "$3"; then
    echo "same:    $1 ($(wc -c <"$2") bytes)"
  else
    echo "DIFFERS: $1"
    diff "$2" "$3" | head -20
    differences=$((differences + 1))
  fi
}

for shop in damaged bench; do
  folder="$work/$shop"
  rm -rf "$folder"
  python3 "$here/books_shops.py" "$shop" "$folder" || exit 2
  for side in before after; do
    program=${!side}
    out="$work/$shop.$side"
    "$program" --check "$folder" >"$out.check" 2>&1
    echo "exit $?" >>"$out.check"
    "$program" --export-csv "$folder" "$out.csv" >"$out.export" 2>&1
    echo "exit $?" >>"$out.export"
    for number in 1005 1021 7 1013; do
      rm -f "$out.$number.pdf"
      "$program" --reprint "$folder" "$number" "$out.$number.pdf" >"$out.$number.reprint" 2>&1
      echo "exit $?" >>"$out.$number.reprint"
      if [[ -f "$out.$number.pdf" ]]; then
        pdftotext -bbox "$out.$number.pdf" - | grep -v '<meta name="CreationDate"' >>"$out.$number.reprint"
      fi
    done
  done
  same "$shop shop: --check" "$work/$shop.before.check" "$work/$shop.after.check"
  same "$shop shop: --export-csv file" "$work/$shop.before.csv" "$work/$shop.after.csv"
  same "$shop shop: --export-csv messages" "$work/$shop.before.export" "$work/$shop.after.export"
  for number in 1005 1021 7 1013; do
    same "$shop shop: --reprint $number" "$work/$shop.before.$number.reprint" \
      "$work/$shop.after.$number.reprint"
  done
done
((differences == 0)) || { echo "compare: $differences outputs differ"; exit 1; }
echo "compare: every output the same"
