#!/usr/bin/env bash
# Renders the calculator with its plan window beside it to
# docs/tallyhorn-plan.png: a plan of mixed bet types and bases, shown under
# Wine on a private X display and photographed there with ImageMagick's
# import, cropped to the two windows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source scripts/screenshot-common.sh

# Both windows, two seconds after both show, cropped to the rectangle they
# make together (which the pose writes out).
photograph build/mingw/tests/ui/plan_screenshot_pose.exe docs/tallyhorn-plan.png \
  --also "Tallyhorn plan$" --crop-from build/plan-pose-crop.txt --settle 2
