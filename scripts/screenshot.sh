#!/usr/bin/env bash
# Renders the calculator window to docs/tallyhorn.png: a Trifecta at "$1"
# with a few horses ticked, shown under Wine on a private X display and
# photographed there with ImageMagick's import.
#   scripts/screenshot.sh            at the prefix's DPI (96)
#   scripts/screenshot.sh --dpi 144  at 144 DPI, to docs/tallyhorn-144dpi.png
# For --dpi the user's screen DPI setting (LogPixels) is set while the
# window starts and put back afterwards, however the photograph goes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source scripts/screenshot-common.sh

dpi=""
case "${1:-}" in
  "") ;;
  --dpi)
    dpi=${2:-}
    if ! [[ "$dpi" =~ ^[1-9][0-9]{1,2}$ ]]; then
      echo "$0: --dpi takes a DPI from 10 to 999, such as 144" >&2
      exit 2
    fi
    ;;
  *)
    echo "usage: $0 [--dpi DPI]" >&2
    exit 2
    ;;
esac

# The window alone, a second after it shows.
photograph build/mingw/tests/ui/screenshot_pose.exe "docs/tallyhorn${dpi:+-${dpi}dpi}.png" --dpi "$dpi"
