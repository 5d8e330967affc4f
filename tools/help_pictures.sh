#!/bin/bash
# Makes the pictures of the help pages from the running program, so that they show what the
# program shows today: its dialogs as the window tests open them on the examples, and its own
# windows (diagrams, palette, help, About) started on the examples under a private X server.
# The Getting started walk-through is done as the page says, step by step, and the diagram it
# saves is read back: a step that no longer works, or a relationship left violated, fails the run.
# Usage: tools/help_pictures.sh [build folder]
#        tools/help_pictures.sh --walkthrough <build folder> <folder>: the walk-through alone, its
#        pictures and diagram into the folder, the help's pictures left as they are (it drives the program at a
#        person's pace, so it stays out of the test suite: run it when the page or the program changes)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
WALKTHROUGH_ONLY=
if [ "${1:-}" = --walkthrough ]; then
  WALKTHROUGH_ONLY=$(mkdir -p "${3:?--walkthrough needs a build folder and a folder}" && cd "$3" && pwd)
  shift
fi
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
xdotool getdisplaygeometry >/dev/null 2>&1 || { echo "help-pictures: Xvfb :$D did not start" >&2; exit 1; }
# Settings of their own, for the window tests and the program alike.
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/cfg XDG_DATA_HOME=$WORK/home/data XDG_RUNTIME_DIR=$WORK/home/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# 1. The dialogs, as the window tests show them on the examples.
[ -n "$WALKTHROUGH_ONLY" ] ||
VELMORA_SHOTS=$WORK/shots timeout 300 "$BUILD/tests/test_gui" \
  --gtest_filter='DialogWindow.*:OptionDialogWindows.*:PrintDialogWindows.*:SettingsWindow.*:ParamSheetWindowTest.*:PictureOnDisplay.DialogShown*' \
  >"$WORK/tests.log" 2>&1 || echo "note: some window tests failed; their pictures may be missing" >&2
# The Print dialog's picture is the one File/Print opens (the walk-through takes it), not the
# window test's with its stand-in printer.
rm -f "$WORK/shots/print_dialog.png"

# 2. The program's own windows.
PROGRAM=$BUILD/shell/velmora
failed=0

# Every wait below is bounded: a window that does not come ends its part of the run, not the run.
fail() {  # the screen as it was is kept beside the pictures, to see what went wrong
  import -window root "$WORK/shots/failed-$(date +%s%N).png" 2>/dev/null || true
  echo "help-pictures: $*" >&2; exit 1
}
window() {  # window <title> [seconds]: the id of the shown window with that exact title, waiting
  # for it up to 15 s or the given time
  local id wait=${2:-15}
  id=$(timeout "$wait" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -1) || true
  [ -n "$id" ] || fail "no window \"$1\" within $wait s"
  echo "$id"
}
gone() {  # gone <title>: waits up to 10 s for the window with that title to go
  for i in $(seq 100); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "window \"$1\" still shown after 10 s"
}
shoot() {  # shoot <window title> <file>
  local id; id=$(window "$1") || exit 1
  sleep 1  # let the window paint once it has shown
  import -window "$id" "$WORK/shots/$2" || fail "no picture of \"$1\""
}
start() {  # start [file]: the program, up and with its start-up splash gone
  # The pointer waits off the program's window: a hover tip (a window without a title too) would
  # be taken for the splash and clicked.
  xdotool mousemove 1270 890
  "$PROGRAM" "$@" >>"$WORK/program.log" 2>&1 &
  PIDS+=($!)
  local title="Velmora"
  [ $# -gt 0 ] && title="Velmora - $(basename "$1")"
  window "$title" 40 >/dev/null || exit 1  # a loaded machine starts it slowly
  # The splash is a shown window without a title over the main one; a button released over it
  # closes it at once, and until it has gone clicks and keys would land on it.
  local pid=${PIDS[-1]} w left
  for i in $(seq 100); do
    left=
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      [ -z "$(xdotool getwindowname "$w" 2>/dev/null)" ] && left=$w
    done
    [ -z "$left" ] && { xdotool mousemove 1270 890; return 0; }  # and away again
    xdotool mousemove --window "$left" 20 20 click 1 2>/dev/null || true
    sleep 0.2
  done
  fail "the start-up splash did not go within 20 s"
}
stop() {  # a changed diagram would ask about saving: it is not asked
  [ ${#PIDS[@]} -gt 0 ] || return 0
  local pid=${PIDS[-1]}
  kill "$pid" 2>/dev/null || true
  for i in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  unset 'PIDS[-1]'
}
focus() {  # focus <window title>: with no window manager keys go to the window under the pointer
  local id WIDTH HEIGHT; id=$(window "$1") || exit 1
  eval "$(xdotool getwindowgeometry --shell "$id" | grep -E '^(WIDTH|HEIGHT)=[0-9]+$')"
  xdotool mousemove --window "$id" $((WIDTH / 2)) $((HEIGHT / 2)); sleep 0.2
}
keys() {  # keys <window title> <key>...: the pointer over the window, then the keys
  focus "$1" || exit 1; shift
  for k in "$@"; do xdotool key --clearmodifiers "$k"; sleep 0.4; done
}
at() { local id; id=$(window "$1") || exit 1; xdotool mousemove --window "$id" "$2" "$3"; sleep 0.3; }
click() { at "$@"; xdotool click 1; sleep 0.6; }
dclick() { at "$@"; xdotool click --repeat 2 --delay 80 1; sleep 0.6; }
typein() { sleep 0.3; xdotool type --delay 60 "$1"; sleep 0.3; }
named() {  # named <dialog title> <name>: the dialog opens with its Name field chosen
  focus "$1" || exit 1
  xdotool key ctrl+a; typein "$2"
}
ok() {  # ok <dialog title>: Enter presses OK, and the dialog goes
  xdotool key Return; gone "$1"; sleep 0.3
}
# The times the page's clicks give, in ns: the walk-through clicks there, and the diagram it saves
# is checked to have its states end there.
WE_CLICKS="110 170 230"
DATA_CLICKS="50 210 250"
xat() {  # xat <ns>: the x of that time in a new diagram's first view (0 ns at 195, 3.026 px a ns)
  echo $(( 195 + ($1 * 3026 + 500) / 1000 ))
}
row() {  # row <window title> <n>: the y of a click in the nth waveform row, from the name column's
  # dashed base lines as the window shows them now
  local id y; id=$(window "$1") || exit 1
  import -window "$id" "$WORK/probe.png"
  y=$(convert "$WORK/probe.png" -crop 24x+140+90 +repage txt:- |
      awk -F'[,:]' '/#646464/ { print $2 + 90 }' | sort -nu |
      awk 'NR == 1 || $1 > last + 2 { n++; if (n == '"$2"') print $1 - 6 } { last = $1 }')
  [ -n "$y" ] || fail "no row $2 in \"$1\""
  echo "$y"
}
section() {  # section <name> <function>: a part of the run; the program it started stops with it
  echo "== $1" >&2
  ( trap 'while [ ${#PIDS[@]} -gt 0 ]; do stop; done' EXIT; "$2" ) || {
    echo "help-pictures: \"$1\" did not finish; its pictures may be missing" >&2
    tail -5 "$WORK/program.log" >&2 2>/dev/null || true
    failed=1; }
}

# 2a. The finished example: its window, About and the help window.
example() {
  local main='Velmora - bus_write.vld'
  start "$EXAMPLES/bus_write.vld"
  # The first view's span follows the window's size at start-up: View/Full View shows the whole
  # diagram, as the pages say, whatever it was.
  keys "$main" ctrl+f
  ends "$main" yes || exit 1
  shoot "$main" main_bus_write.png
  keys "$main" alt+h a
  shoot "About Velmora" about.png
  keys "About Velmora" Escape
  gone "About Velmora"
  keys "$main" F1
  shoot "Velmora Help: Getting started" help_window.png
}

# 3. The Getting started walk-through, done as the page says on a new diagram: menus and dialogs
# by keys, clicks in the rows at places found from the window. Each step's picture is what the
# user sees there; the Setup and Print dialogs are the ones the steps open.
walkthrough() {
  local main='Velmora - Untitled 1\*' sheet='Velmora - Edit Parameters \(Untitled 1\)\*?' y s
  start
  # 1. A new diagram.
  keys "Velmora" ctrl+n
  shoot "Velmora - Untitled 1" main_new.png
  ends "Velmora - Untitled 1" no || exit 1  # its end lies past the first view
  # 2. A clock, with the default timing.
  keys "Velmora - Untitled 1" alt+a c
  named "Clock Properties" CLK
  shoot "Clock Properties" gs_clock_dialog.png
  ok "Clock Properties"
  shoot "$main" gs_clock.png
  # 3. A signal: three clicks in its row.
  keys "$main" alt+a s
  named "Signal Properties" WE
  ok "Signal Properties"
  y=$(row "$main" 2) || exit 1
  for t in $WE_CLICKS; do click "$main" "$(xat $t)" "$y"; done  # each click appends a state up to it
  at "$main" 600 500
  shoot "$main" gs_signal.png
  # 4. A bus of 8 bits in hex: Expended makes # of Bits editable, Condensed keeps it on one row.
  keys "$main" alt+a b
  named "Bus Properties" DATA
  click "Bus Properties" 143 118  # Expended
  click "Bus Properties" 176 149  # # of Bits
  xdotool key ctrl+a; typein 8
  click "Bus Properties" 31 118   # Condensed
  click "Bus Properties" 615 46   # Hex
  shoot "Bus Properties" gs_bus_dialog.png
  ok "Bus Properties"
  y=$(row "$main" 3) || exit 1
  for t in $DATA_CLICKS; do click "$main" "$(xat $t)" "$y"; done
  keys "$main" alt+i Return  # Insert/Pulse
  at "$main" 500 "$y"; xdotool mousedown 1
  for x in 540 560 580; do at "$main" $x "$y"; done  # the second value from 127 ns
  xdotool mouseup 1; sleep 0.6
  keys "$main" Escape  # back to the Pointer
  for s in "450 3A" "700 5C"; do
    set -- $s
    dclick "$main" $1 "$y"
    focus "State Properties" || exit 1
    # From the chosen state to Label, down to Text, and on to Text/Value.
    xdotool key Tab; sleep 0.2
    for i in 1 2 3 4; do xdotool key Down; sleep 0.2; done
    xdotool key Tab
    typein $2
    [ $2 = 3A ] && shoot "State Properties" gs_state_dialog.png
    ok "State Properties"
  done
  at "$main" 600 500
  shoot "$main" gs_bus.png
  # 5. A parameter with a minimum and a maximum.
  keys "$main" alt+v Up Return  # View/Parameters Spreadsheet, the menu's last item
  click "$sheet" 137 159  # the first Variable cell
  typein tCO; xdotool key Tab; typein 2,5; xdotool key Return
  at "$sheet" 600 500
  shoot "$sheet" gs_parameters.png
  click "$sheet" 92 71  # back to the diagram's tab
  # 6. A delay from the clock's rising edge to the bus edge it causes.
  keys "$main" alt+i Down Down Down Return  # Insert/Delay
  click "$main" 347 180  # the clock's rising edge at 50 ns
  click "$main" 347 "$y"  # the bus edge it causes
  focus "Delay Properties" || exit 1
  xdotool key Tab Tab Tab  # From, To, Name, then Value
  typein tCO
  shoot "Delay Properties" gs_delay_dialog.png
  ok "Delay Properties"
  at "$main" 600 500
  shoot "$main" gs_delay.png
  # 7. A setup and a hold, each from the data edge to the clock edge.
  relationship "$main" 353 3 498 1 Setup  # DATA valid from 52 ns, CLK rising at 100 ns
  relationship "$main" 830 3 800 1 Hold   # DATA valid up to 210 ns, CLK rising at 200 ns
  at "$main" 600 500
  shoot "$main" gs_setup_hold.png
  # 8. Save and print.
  keys "$main" ctrl+s
  focus "Save As" || exit 1
  xdotool key ctrl+a; typein "$WORK/getting_started.vld"; xdotool key Return
  gone "Save As"
  window 'Velmora - getting_started.vld' >/dev/null || exit 1
  keys 'Velmora - getting_started.vld' ctrl+p
  shoot Print print_dialog.png
  keys Print Escape
  gone Print
}

# ends <window title> <yes|no>: whether the window shows the end of the diagram (its marker and
# the line down from it are drawn in #00FFFF), waiting up to 5 s for the window to repaint
ends() {
  local id shown; id=$(window "$1") || exit 1
  for i in $(seq 10); do
    sleep 0.5
    import -window "$id" "$WORK/probe.png"
    shown=no; [ "$(convert "$WORK/probe.png" txt:- | grep -c '#00FFFF')" -gt 0 ] && shown=yes
    [ $shown = "$2" ] && return 0
  done
  fail "\"$1\" shows the end of the diagram: $shown, the page says $2"
}

# The end of a new diagram, as step 1 says: out of the first view, shown by View/Full View.
endview() {
  start
  keys "Velmora" ctrl+n
  ends "Velmora - Untitled 1" no || exit 1
  keys "Velmora - Untitled 1" ctrl+f
  ends "Velmora - Untitled 1" yes || exit 1
}

# relationship <window> <x> <row> <x> <row> <Setup|Hold>: Insert/RelationShip from the edge at the
# first x in the first row to the second's, of that type with the value 4,1000. Arrows take lanes
# above their rows: the rows are found again each time.
relationship() {
  local main=$1 type=$6 y1 y2
  y1=$(row "$main" "$3") && y2=$(row "$main" "$5") || exit 1
  keys "$main" alt+i Down Down Down Down Down Return  # Insert/RelationShip
  click "$main" "$2" "$y1"
  click "$main" "$4" "$y2"
  # The type list shows Hold first: opened, it lists Hold, Setup and Constraint.
  click "RelationShip Properties" 200 241
  [ "$type" = Setup ] && { xdotool key Down; sleep 0.3; }
  xdotool key Return; sleep 0.4
  click "RelationShip Properties" 200 278  # Value
  typein 4,1000
  [ "$type" = Setup ] && shoot "RelationShip Properties" setup_dialog.png
  ok "RelationShip Properties"
}

# The diagram the walk-through saved: every relationship it drew holds, and the steps made them.
checked() {
  local f=$WORK/getting_started.vld report
  [ -f "$f" ] || { echo "help-pictures: the walk-through saved no diagram" >&2; return 1; }
  report=$("$BUILD/tools/velmora_check_diagram" "$f") || {
    echo "$report" >&2; echo "help-pictures: the walk-through's diagram has a violated relationship" >&2; return 1; }
  echo "$report" >&2
  for kind in delay setup hold; do
    grep -q "^relationship $kind " <<<"$report" || {
      echo "help-pictures: the walk-through made no $kind" >&2; return 1; }
  done
  # The delay of step 6 moves DATA's first edge from the click at 50 ns to 52 ns.
  clicked WE "$WE_CLICKS" 1 "$report" && clicked DATA "$DATA_CLICKS" 2 "$report"
}

# clicked <row> <times> <ns> <report>: the page gives the row's clicks at these times, and in the
# saved diagram a state of the row ends within that many ns of each
clicked() {
  local page=$ROOT/resources/help/getting-started.html said t states
  said=$(sed -E 's/ ([0-9]+)$/ and \1/; s/([0-9]) ([0-9])/\1, \2/g' <<<"$2")  # "110, 170 and 230"
  tr '\n' ' ' <"$page" | grep "about $said ns" >/dev/null || {  # all read: no SIGPIPE under pipefail
    echo "help-pictures: the page does not give $1's clicks as \"about $said ns\"" >&2; return 1; }
  states=$(grep "^row $1 " <<<"$4") || { echo "help-pictures: no row $1 in the saved diagram" >&2; return 1; }
  for t in $2; do
    tr ' ' '\n' <<<"$states" | awk -F'[:-]' -v t="$t" -v d="$3" 'NF == 3 && $3 - t <= d && t - $3 <= d { ok = 1 } END { exit !ok }' || {
      echo "help-pictures: no state of $1 ends at $t ns: $states" >&2; return 1; }
  done
}

if [ -n "$WALKTHROUGH_ONLY" ]; then
  section "End of a new diagram" endview
  section "Getting started" walkthrough
  checked || failed=1
  cp "$WORK"/shots/*.png "$WORK/getting_started.vld" "$WALKTHROUGH_ONLY"/ 2>/dev/null || true
  exit $failed
fi
section "bus_write example" example
section "End of a new diagram" endview
section "Getting started" walkthrough
checked || failed=1

events() {
  start "$EXAMPLES/events_and_drawings.vld"
  shoot "Velmora - events_and_drawings.vld" main_events.png
}
section "events example" events

# A measure inserted as the measure pages say: Insert/Measure, a click on SDA's fall at 70 ns,
# one on KEY's rise at 200 ns, OK. View/Full View first, so that the edges lie where the clicks
# go whatever span the first view took.
measure() {
  local main='Velmora - events_and_drawings.vld'
  start "$EXAMPLES/events_and_drawings.vld"
  keys "$main" ctrl+f
  ends "$main" yes || exit 1
  keys "$main" alt+i
  click "$main" 237 138  # Insert/Measure
  at "$main" 364 294; click "$main" 365 296
  at "$main" 673 222; click "$main" 674 222
  shoot "Measure Properties" measure_dialog.png
  ok "Measure Properties"
  at "$main\*" 900 650
  shoot "$main\*" main_measure.png
}
section "measure" measure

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
[ $failed = 0 ] && exit $missing || exit 1
