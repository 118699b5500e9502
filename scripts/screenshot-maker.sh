#!/usr/bin/env bash
# Renders the ticket maker beside the calculator and its plan window to
# docs/tallyhorn-maker.png: a small graded Pick-4 card, three families
# checked and the table of outcomes counted, shown under Wine on a private
# X display and photographed there with ImageMagick's import, cropped to
# the three windows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source scripts/screenshot-common.sh

# The three windows, three seconds after the maker shows (time for its
# table to be counted), cropped to the rectangle they make together (which
# the pose writes out).
photograph build/mingw/tests/ui/maker_screenshot_pose.exe docs/tallyhorn-maker.png \
  --also "Tallyhorn ticket maker$" --crop-from build/maker-pose-crop.txt --settle 3
