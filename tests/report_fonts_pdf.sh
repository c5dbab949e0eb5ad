#!/usr/bin/env bash
# Runs the standard-fonts scenario on a data root of its own, then reads the PDF it
# printed with pdffonts: the listing's lines (40 to 79 characters: standard font 2) are
# in Liberation Serif Bold, and every font is embedded.
set -euo pipefail
program="$1"; script="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
"$program" --headless --root "$work/root" --config "$work/config" --script "$script" >/dev/null
pdf="$work/root/PRINT/TOV - Chart of Accounts.pdf"
fonts="$(pdffonts "$pdf")"
echo "$fonts"
grep -q "LiberationSerif-Bold" <<<"$fonts" || { echo "standard font 2 is not in the PDF"; exit 1; }
if tail -n +3 <<<"$fonts" | awk '{ if ($(NF-4) != "yes") bad = 1 } END { exit !bad }'; then
  echo "a font is not embedded"; exit 1
fi
echo "standard font 2 printed, every font embedded"
