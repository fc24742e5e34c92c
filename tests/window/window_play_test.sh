#!/usr/bin/env bash
# Plays stage 1 in a real window under Xvfb with real mouse events (xdotool): a tap through
# the tutorial page and two slingshot drags clear it, as the trace shows.
# Usage: window_play_test.sh GRAVEWICK OUT_DIR
set -euo pipefail
game=$1
out=$2
source "$(dirname "$0")/window_lib.sh"
window_setup "$out"

inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat >"$inner" <<'INNER'
#!/usr/bin/env bash
set -uo pipefail
game=$1; out=$2
trace=$out/trace.jsonl
source "$WINDOW_LIB"
launch_game --stage 1 --frames 3000
status=1
if wait_for game_enter 1 60; then
  win=$(xdotool search --sync --name Gravewick | head -1)
  sleep 1
  xdotool mousemove --window "$win" 960 540 click 1        # the tutorial page
  wait_for tutorial_page 1 30 && sleep 0.5
  drag 900 500 -290 132                                     # a lob onto the crate's zombie
  wait_for entity_died 1 30 && sleep 0.5
  drag 900 500 -380 60                                      # a flat throw at the walker
  if wait_for stage_cleared 1 60; then
    status=0
  fi
fi
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
exit $status
INNER
chmod +x "$inner"
if ! xvfb-run -a -s "-screen 0 1920x1080x24" "$inner" "$game" "$out"; then
  echo "FAIL: the stage was not cleared in the window; trace and log in $out" >&2
  window_report "$out"
  exit 1
fi
grep -q '"event":"stage_cleared"' "$out/trace.jsonl"
echo "stage 1 cleared in a window"
