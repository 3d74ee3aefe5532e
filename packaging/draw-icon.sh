#!/usr/bin/env bash
# Draws the program's icon, the white tower on a red base under light rays on a yellow ground of
# tallywick.xpm, as a picture of SIZE x SIZE pixels: every shape is drawn at that size from its
# outline (given on the 32 x 32 grid of the XPM), not enlarged from the small picture.
#
#   packaging/draw-icon.sh SIZE OUT.png       (icons/tallywick-48.png and -256.png are made so)
set -euo pipefail

(($# == 2)) || { echo "usage: $0 SIZE OUT.png" >&2; exit 2; }
size=$1
out=$2
# Outlines a little thinner than a pixel of the small picture, so that the shapes keep their room.
line=0.7

# The shapes on the 32-unit grid, back to front.
read -r -d '' shapes <<MVG || true
stroke-linecap round
fill none stroke #FF0000 stroke-width 1.1
line 16,6 0,0.5
line 16,6 0,6.5
line 16,6 0,11
line 16,6 32,0.5
line 16,6 32,6.5
line 16,6 32,11
line 16,6 4.5,0
line 16,6 27.5,0
stroke #000000 stroke-width $line stroke-linejoin round
fill #800000 polygon 16,1.2 12.4,5.2 19.6,5.2
fill #FFFFFF rectangle 12.4,5.2 19.6,9.2
fill #808000 stroke none rectangle 15,5.6 17,8.8
stroke #000000 fill #000000 rectangle 11.2,9.2 20.8,11
fill #FFFFFF polygon 12.4,11 19.6,11 21.6,25.2 10.4,25.2
fill #000080 stroke none rectangle 15,14 17,16
fill #000000 rectangle 14.9,21 17.1,25.2
stroke #000000 fill #FF0000 rectangle 6.4,25.2 25.6,30.6
fill #800000 stroke none rectangle 6.8,27 25.2,28
MVG

convert -size "${size}x$size" xc:'#FFFF00' \
  -draw "scale $(awk -v s="$size" 'BEGIN {printf "%.6f,%.6f", s / 32, s / 32}') $shapes" \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG24:$out"
