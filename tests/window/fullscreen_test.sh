#!/usr/bin/env bash
# F11 in a real window under Xvfb (2560 x 1080, with a window manager, which is what grants
# fullscreen): the picture is letterboxed, a click in a bar touches nothing, a click on the
# picture turns the tutorial page through the same mapping, and the state is kept on exit.
# Usage: fullscreen_test.sh GRAVEWICK OUT_DIR
set -euo pipefail
game=$1
out=$2
source "$(dirname "$0")/window_lib.sh"
window_setup "$out" openbox

inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat >"$inner" <<'INNER'
#!/usr/bin/env bash
set -uo pipefail
game=$1; out=$2
trace=$out/trace.jsonl
source "$WINDOW_LIB"
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
sleep 1
launch_game --stage 1 --frames 3000
status=1
if wait_for game_enter 1 60; then
  win=$(xdotool search --sync --name Gravewick | head -1)
  xdotool windowactivate --sync "$win" 2>/dev/null
  sleep 0.5
  xdotool key --window "$win" F11
  sleep 1.5
  geometry=$(xdotool getwindowgeometry "$win")
  echo "$geometry" >"$out/geometry.txt"
  xdotool mousemove 100 540 click 1      # the left bar: nothing
  sleep 1
  bar=$(trace_count '"event":"tutorial_page"')
  xdotool mousemove 1280 540 click 1     # the middle of the picture: the tutorial page turns
  if [[ "$geometry" == *"2560x1080"* && $bar -eq 0 ]] && wait_for tutorial_page 1 20; then
    xdotool key --window "$win" ctrl+q
    wait "$pid" && status=0
  fi
fi
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
kill "$wm" 2>/dev/null
exit $status
INNER
chmod +x "$inner"
if ! xvfb-run -a -s "-screen 0 2560x1080x24" "$inner" "$game" "$out"; then
  echo "FAIL: fullscreen play did not go as expected; trace and log in $out" >&2
  cat "$out/geometry.txt" >&2 2>/dev/null || true
  window_report "$out"
  exit 1
fi
grep -q '"fullscreen":true' "$out/data/window.json" || { echo "FAIL: window.json: $(cat "$out/data/window.json")" >&2; exit 1; }
echo "fullscreen at 2560x1080: the bar took no tap, the picture did, and the state was kept"
