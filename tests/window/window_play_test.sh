#!/usr/bin/env bash
# Plays stage 1 in a real window under Xvfb with real mouse events (xdotool): a tap through
# the tutorial page and two slingshot drags clear it, as the trace shows.
# Usage: window_play_test.sh GRAVEWICK OUT_DIR
set -euo pipefail
game=$1
out=$2
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
rm -rf "$out" && mkdir -p "$out"

inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat >"$inner" <<'INNER'
#!/usr/bin/env bash
set -uo pipefail
game=$1; out=$2
trace=$out/trace.jsonl
# The window run leaks from the X and GL libraries, not from the game; see DESIGN notes.
ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy env -u SDL_VIDEODRIVER "$game" --data-dir "$out/data" --stage 1 \
  --frames 3000 --trace "$trace" >"$out/game.log" 2>&1 &
pid=$!
# Waits (up to $2 seconds) until the trace holds the event named $1.
wait_for() {
  for _ in $(seq 1 $(($2 * 10))); do
    grep -q "\"event\":\"$1\"" "$trace" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
drag() {  # drag X0 Y0 DX DY: press, move in 8 steps, release
  xdotool mousemove --window "$win" "$1" "$2" mousedown 1
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$win" $(($1 + $3 * i / 8)) $(($2 + $4 * i / 8)); sleep 0.05
  done
  sleep 0.3
  xdotool mouseup 1
}
status=1
if wait_for game_enter 60; then
  win=$(xdotool search --sync --name Gravewick | head -1)
  sleep 1
  xdotool mousemove --window "$win" 960 540 click 1        # the tutorial page
  wait_for tutorial_page 30 && sleep 0.5
  drag 900 500 -290 132                                     # a lob onto the crate's zombie
  wait_for entity_died 30 && sleep 0.5
  drag 900 500 -380 60                                      # a flat throw at the walker
  if wait_for stage_cleared 60; then
    status=0
  fi
fi
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
exit $status
INNER
chmod +x "$inner"
if ! xvfb-run -a -s "-screen 0 1920x1080x24" "$inner" "$game" "$out"; then
  echo "FAIL: the stage was not cleared in the window; trace and log in $out" >&2
  grep -o '"event":"[a-z_]*"' "$out/trace.jsonl" 2>/dev/null | sort | uniq -c >&2 || true
  tail -20 "$out/game.log" >&2 || true
  exit 1
fi
grep -q '"event":"stage_cleared"' "$out/trace.jsonl"
echo "stage 1 cleared in a window"
