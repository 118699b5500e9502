# shellcheck shell=bash
# What the screenshot scripts share, sourced by them from the top of the
# tree: a posed program started under Wine on a private X display, its
# windows awaited and photographed there with ImageMagick's import.

# photograph POSE PICTURE [--dpi DPI] [--also TITLE] [--crop-from FILE] [--settle SECONDS]
# Starts POSE (a Windows program that opens the calculator posed) in a Wine
# session of its own and waits until the calculator window, and the window
# titled TITLE with --also, are mapped; gives them SECONDS (1 unless told)
# to paint, photographs them to PICTURE, then presses Escape on the
# calculator so the pose closes as a person would close it. The photograph
# is of the calculator window alone, or with --crop-from of the part of the
# screen that FILE names ("WIDTHxHEIGHT+LEFT+TOP", written by the pose once
# its windows stand). With --dpi the user's screen DPI setting (LogPixels)
# is set while the window starts and put back afterwards, however the
# photograph goes; an empty DPI leaves it alone.
photograph() {
  local pose=$1 picture=$2
  shift 2
  local dpi="" also="" crop="" settle=1
  while [ $# -gt 0 ]; do
    case "$1" in
      --dpi) dpi=$2 ;;
      --also) also=$2 ;;
      --crop-from) crop=$2 ;;
      --settle) settle=$2 ;;
      *)
        echo "photograph: unknown option $1" >&2
        return 2
        ;;
    esac
    shift 2
  done

  if [ ! -f "$pose" ]; then
    echo "$0: $pose is missing; build with 'make build'" >&2
    exit 1
  fi
  local tool
  for tool in xdotool import convert; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "$0: $tool is missing; run 'make setup' (scripts/setup.sh) first" >&2
      exit 1
    fi
  done
  mkdir -p "$(dirname "$picture")"

  bash scripts/wine-session.sh bash -c '
    set -euo pipefail
    source scripts/screenshot-common.sh
    photograph_in_session "$@"
  ' screenshot "$pose" "$PWD/$picture" "$dpi" "$also" "$crop" "$settle"

  echo "Wrote $picture ($(identify -format '%wx%h' "$picture"))"
}

# photograph_in_session POSE PICTURE DPI ALSO CROP SETTLE: the part of
# photograph that runs inside the Wine session, its options in that order
# (empty where not given).
photograph_in_session() {
  local pose=$1 picture=$2 dpi=$3 also=$4 crop=$5 settle=$6
  if [ -n "$dpi" ]; then
    local key="HKCU\Control Panel\Desktop" earlier
    earlier=$(wine reg query "$key" /v LogPixels 2>/dev/null | sed -n "s/.*REG_DWORD *0x\([0-9a-fA-F]*\).*/\1/p" | tr -d "\r" || true)
    # The setting to put back is written into the trap now: these locals
    # are gone by the time the session's shell exits.
    # shellcheck disable=SC2064
    if [ -n "$earlier" ]; then
      trap "wine reg add \"$key\" /v LogPixels /t REG_DWORD /d $((16#$earlier)) /f >/dev/null 2>&1" EXIT
    else
      trap "wine reg delete \"$key\" /v LogPixels /f >/dev/null 2>&1" EXIT
    fi
    wine reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >>build/screenshot.log 2>&1
  fi
  # A crop left by an earlier pose must not be taken for this one's.
  if [ -n "$crop" ]; then rm -f "$crop"; fi

  wine "$pose" >>build/screenshot.log 2>&1 &
  local running=$!
  local calculator
  calculator=$(timeout 60 xdotool search --sync --onlyvisible --name "^Tallyhorn$" | head -n1)
  if [ -n "$also" ]; then
    timeout 60 xdotool search --sync --onlyvisible --name "$also" >/dev/null
  fi
  sleep "$settle"
  if [ -n "$crop" ]; then
    import -window root -crop "$(cat "$crop")" +repage "$picture"
  else
    import -window "$calculator" "$picture"
  fi
  xdotool key --window "$calculator" Escape
  wait "$running"
}
