# Helpers of the window tests, sourced by each test and by the script it runs under Xvfb
# (which finds this file through WINDOW_LIB).

WINDOW_LIB=${WINDOW_LIB:-$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/window_lib.sh}
export WINDOW_LIB

# window_setup OUT_DIR [TOOL...]: skips the test (exit 77) where Xvfb, xdotool or a named tool
# is missing, and makes OUT_DIR afresh.
window_setup() {
  local out=$1 tool
  shift
  for tool in xvfb-run xdotool "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
  rm -rf "$out" && mkdir -p "$out"
}

# window_report OUT_DIR: after a failure, the trace's events by count and the log's end.
window_report() {
  grep -o '"event":"[a-z_]*"' "$1/trace.jsonl" 2>/dev/null | sort | uniq -c >&2 || true
  tail -20 "$1/game.log" >&2 || true
}

# The rest runs under Xvfb, with $game, $out and $trace set.

# launch_game ARG...: starts the game in a window with its saves, trace and log under $out;
# sets $pid. The window run leaks from the X and GL libraries, not from the game.
launch_game() {
  ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy env -u SDL_VIDEODRIVER "$game" \
    --data-dir "$out/data" --trace "$trace" "$@" >"$out/game.log" 2>&1 &
  pid=$!
}

# trace_count PATTERN: how many trace lines match.
trace_count() {
  local c
  c=$(grep -c -- "$1" "$trace" 2>/dev/null)
  echo "${c:-0}"
}

# wait_for_lines PATTERN COUNT SECONDS: waits until the trace holds COUNT lines matching
# PATTERN; fails at once if the game has ended.
wait_for_lines() {
  local _
  for _ in $(seq 1 $(($3 * 10))); do
    [ "$(trace_count "$1")" -ge "$2" ] && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  echo "no $2 of $1 in the trace" >&2
  return 1
}

# wait_for EVENT [COUNT [SECONDS]]: the same for events by name (1 of them, 30 s by default).
wait_for() {
  wait_for_lines "\"event\":\"$1\"" "${2:-1}" "${3:-30}"
}

# drag X0 Y0 DX DY: a slingshot drag in window $win: press, move in 8 steps, release.
drag() {
  local i
  xdotool mousemove --window "$win" "$1" "$2" mousedown 1
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$win" $(($1 + $3 * i / 8)) $(($2 + $4 * i / 8))
    sleep 0.05
  done
  sleep 0.3
  xdotool mouseup 1
}
