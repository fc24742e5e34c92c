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
source "$(dirname "$0")/window_lib.sh"
window_setup "$out"

inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat >"$inner" <<'INNER'
#!/usr/bin/env bash
set -uo pipefail
game=$1; out=$2; idle=${IDLE_SECONDS:-60}
trace=$out/trace.jsonl
source "$WINDOW_LIB"
launch_game --scene Lobby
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
    [ "$(trace_count '"event":"scenario_ended"')" -ge 1 ] && break
    click 960 540; sleep 0.4
  done
  for _ in $(seq 1 12); do
    [ "$(trace_count '"event":"tutorial_page"')" -ge 4 ] && break
    click 960 540; sleep 0.6
  done
  sleep 0.6
  drag 900 500 -380 60                                      # a flat throw at the walker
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
  window_report "$out"
  exit 1
fi
cat "$out/idle.txt"
