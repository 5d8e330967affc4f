#!/bin/bash
# Makes the pictures of the help pages from the running program, so that they show what the
# program shows today: its dialogs as the window tests open them on the examples, and its own
# windows (diagrams, palette, help, About) started on the examples under a private X server.
# Usage: tools/help_pictures.sh [build folder]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
OUT=$ROOT/resources/help/pictures
EXAMPLES=$ROOT/resources/examples
WORK=$(mktemp -d /tmp/velmora-pictures.XXXXXX)
XPID=
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
for tool in Xvfb xdotool import convert optipng; do
  command -v $tool >/dev/null || { echo "help-pictures needs $tool" >&2; exit 1; }
done
mkdir -p "$OUT" "$WORK/shots" "$WORK/home"

# A display of our own, the first free one from 70.
D=70
while [ -e /tmp/.X11-unix/X$D ] || [ -e /tmp/.X$D-lock ]; do D=$((D + 1)); done
Xvfb :$D -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
XPID=$!
export DISPLAY=:$D GDK_BACKEND=x11 NO_AT_BRIDGE=1
for i in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

# 1. The dialogs, as the window tests show them on the examples.
VELMORA_SHOTS=$WORK/shots "$BUILD/tests/test_gui" \
  --gtest_filter='DialogWindow.*:OptionDialogWindows.*:PrintDialogWindows.*:SettingsWindow.*:ParamSheetWindowTest.*:PictureOnDisplay.DialogShown*' \
  >"$WORK/tests.log" 2>&1 || echo "note: some window tests failed; their pictures may be missing" >&2

# 2. The program's own windows, with settings of their own.
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/cfg XDG_DATA_HOME=$WORK/home/data XDG_RUNTIME_DIR=$WORK/home/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
PROGRAM=$BUILD/shell/velmora

window() {  # the id of the shown window with that exact title, waiting for it
  timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -1
}
shoot() {  # shot <window title> <file>
  local id; id=$(window "$1")
  sleep 1  # let the window paint once it has shown
  import -window "$id" "$WORK/shots/$2"
}
start() {
  "$PROGRAM" "$@" >>"$WORK/program.log" 2>&1 &
  PIDS+=($!)
}
stop() {  # a changed diagram would ask about saving: it is not asked
  local pid=${PIDS[-1]}
  kill "$pid" 2>/dev/null || true
  for i in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  unset 'PIDS[-1]'
}
keys() {  # keys <window title> <key>...: the pointer over the window, then the keys
  local id; id=$(window "$1"); shift
  xdotool mousemove --window "$id" 300 300
  for k in "$@"; do xdotool key --clearmodifiers "$k"; sleep 0.4; done
}

start "$EXAMPLES/bus_write.vld"
shoot "Velmora - bus_write.vld" main_bus_write.png
keys "Velmora - bus_write.vld" alt+h a
shoot "About Velmora" about.png
keys "About Velmora" Escape
# A double click on the setup's label (tSU, at a fixed place of the example at this window size).
xdotool mousemove --window "$(window 'Velmora - bus_write.vld')" 297 205 click --repeat 2 --delay 80 1
shoot "Setup Properties" setup_dialog.png
xdotool mousemove --window "$(window 'Setup Properties')" 536 444 click 1  # Cancel
keys "Velmora - bus_write.vld" F1
shoot "Velmora Help: Getting started" help_window.png
stop

# 3. The Getting started walk-through, done as a user does it on a new diagram. The places are
# those of a fresh start at the main window's first size; pointer over a window, keys go there.
start
keys "Velmora" ctrl+n
shoot "Velmora - Untitled 1" main_new.png
MAIN='Velmora - Untitled 1\*'
at() { xdotool mousemove --window "$(window "$1")" "$2" "$3"; sleep 0.3; }
click() { at "$@"; xdotool click 1; sleep 0.6; }
dclick() { at "$@"; xdotool click --repeat 2 --delay 80 1; sleep 1; }
typein() { sleep 0.3; xdotool type --delay 60 "$1"; sleep 0.3; }
named() {  # named <dialog title> <name>: the dialog opens with its Name field chosen
  at "$1" 300 20; xdotool key ctrl+a; typein "$2"
}
keys "Velmora - Untitled 1" alt+a c
named "Clock Properties" CLK
shoot "Clock Properties" gs_clock_dialog.png
xdotool key Return
shoot "$MAIN" gs_clock.png
keys "$MAIN" alt+a s
named "Signal Properties" WE
xdotool key Return
for x in 530 700 900; do click "$MAIN" $x 205; done  # each click appends a state up to it
at "$MAIN" 600 500
shoot "$MAIN" gs_signal.png
keys "$MAIN" alt+a b
named "Bus Properties" DATA
xdotool key Return
for x in 350 800 950; do click "$MAIN" $x 232; done
click "$MAIN" 18 173  # the palette's Pulse
at "$MAIN" 500 232; xdotool mousedown 1
for x in 550 600 650; do at "$MAIN" $x 232; done
xdotool mouseup 1; sleep 0.6
click "$MAIN" 18 77  # the Pointer
for s in "450 3A" "720 5C"; do
  set -- $s
  dclick "$MAIN" $1 232
  click "State Properties" 240 171  # Label ...
  click "State Properties" 113 290  # ... Text
  click "State Properties" 240 208
  typein $2
  [ $2 = 3A ] && shoot "State Properties" gs_state_dialog.png
  xdotool key Return; sleep 0.6
done
at "$MAIN" 600 500
shoot "$MAIN" gs_bus.png
click "$MAIN" 493 39  # View/Parameters Spreadsheet
click "Velmora - Edit Parameters \(Untitled 1\)" 137 159
typein tCO; xdotool key Tab; typein 2,5; xdotool key Return
at "Velmora - Edit Parameters \(Untitled 1\)" 600 500
shoot "Velmora - Edit Parameters \(Untitled 1\)" gs_parameters.png
click "Velmora - Edit Parameters \(Untitled 1\)" 92 71  # back to the diagram's tab
click "$MAIN" 18 317  # the palette's Delay
click "$MAIN" 347 180
click "$MAIN" 347 232
click "Delay Properties" 188 232
typein tCO
shoot "Delay Properties" gs_delay_dialog.png
xdotool key Return; sleep 0.6
at "$MAIN" 600 500
shoot "$MAIN" gs_delay.png
stop

start "$EXAMPLES/events_and_drawings.vld"
shoot "Velmora - events_and_drawings.vld" main_events.png
stop

# 4. Into the help folder, only the pictures the pages show: small PNGs, at most 700 pixels wide
# (the help window's page).
rm -f "$OUT"/*.png
missing=0
for name in $(grep -oh 'pictures/[A-Za-z0-9_.-]*\.png' "$ROOT"/resources/help/*.html | sort -u | sed 's|pictures/||'); do
  if [ ! -f "$WORK/shots/$name" ]; then echo "missing picture: $name" >&2; missing=1; continue; fi
  # Black left where a window did not cover its frame is cut away.
  convert "$WORK/shots/$name" -bordercolor black -border 1 -fuzz 3% -trim +repage -resize '700x>' -strip "$OUT/$name"
  optipng -quiet -o2 "$OUT/$name"
done
echo "pictures in $OUT: $(ls "$OUT" | wc -l), $(du -sh "$OUT" | cut -f1)"
exit $missing
