#!/usr/bin/env bash
# The lobby in a real window under Xvfb with real mouse events (xdotool): close the first
# lobby's attendance calendar with the back key, tap island 1, play it
# for a fish, clear stage 0 (its story, its tutorial pages, one flat throw), take the clear
# panel's home button back to the lobby, tap island 2 (now open) so the boat sails there, close
# its information with the back key, then leave the lobby idle and measure the share of one
# core the program uses over IDLE_SECONDS (default 60) and its peak memory.
# Usage: window_lobby_test.sh GRAVEWICK OUT_DIR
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
game=$1; out=$2; idle=${IDLE_SECONDS:-60}
trace=$out/trace.jsonl
ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy env -u SDL_VIDEODRIVER "$game" --data-dir "$out/data" --scene Lobby \
  --trace "$trace" >"$out/game.log" 2>&1 &
pid=$!
count() { local c; c=$(grep -c "\"event\":\"$1\"" "$trace" 2>/dev/null); echo "${c:-0}"; }
# Waits (up to $3 seconds) until the trace holds at least $2 events named $1.
wait_for() {
  for _ in $(seq 1 $(($3 * 10))); do
    [ "$(count "$1")" -ge "$2" ] && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; }
status=1
if wait_for lobby_entered 1 60; then
  win=$(xdotool search --sync --name Gravewick | head -1)
  # The run's first lobby opens the attendance calendar; it stamps its day and closes.
  wait_for panel_shown 1 30 && sleep 2.5
  xdotool key --window "$win" Escape
  wait_for panel_hidden 1 30 && sleep 1
  click 200 830                                             # island 1, where the boat is
  wait_for panel_shown 2 30 && sleep 0.5
  click 960 927                                             # play, for a fish
  wait_for stage_entered 1 30 && sleep 1
  # The entry story, one tap a line, then the tutorial's four pages.
  for _ in $(seq 1 40); do
    [ "$(count scenario_ended)" -ge 1 ] && break
    click 960 540; sleep 0.4
  done
  for _ in $(seq 1 12); do
    [ "$(count tutorial_page)" -ge 4 ] && break
    click 960 540; sleep 0.6
  done
  sleep 0.6
  xdotool mousemove --window "$win" 900 500 mousedown 1
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$win" $((900 - 380 * i / 8)) $((500 + 60 * i / 8)); sleep 0.05
  done
  sleep 0.3; xdotool mouseup 1
  if wait_for stage_cleared 1 60; then
    sleep 2
    click 1130 886                                          # the clear panel's home button
    if wait_for lobby_entered 2 30 && sleep 2 && click 500 770 &&    # island 2, now open
       wait_for boat_sailed 1 30 && wait_for panel_shown 3 30; then
      sleep 1
      xdotool key --window "$win" Escape                    # its information closes
      wait_for panel_hidden 2 30
      sleep 3
      hz=$(getconf CLK_TCK)
      t0=$(awk '{print $14 + $15}' /proc/$pid/stat)
      sleep "$idle"
      t1=$(awk '{print $14 + $15}' /proc/$pid/stat)
      peak=$(awk '/VmHWM/ {print $2}' /proc/$pid/status)
      share=$(awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$idle" 'BEGIN { printf "%.1f", 100 * (b - a) / hz / s }')
      echo "lobby idle: ${share}% of one core over ${idle} s; peak memory $((peak / 1024)) MB" | tee "$out/idle.txt"
      status=0
    fi
  fi
fi
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
exit $status
INNER
chmod +x "$inner"
if ! xvfb-run -a -s "-screen 0 1920x1080x24" "$inner" "$game" "$out"; then
  echo "FAIL: the lobby round trip did not finish in the window; trace and log in $out" >&2
  grep -o '"event":"[a-z_]*"' "$out/trace.jsonl" 2>/dev/null | sort | uniq -c >&2 || true
  exit 1
fi
cat "$out/idle.txt"
