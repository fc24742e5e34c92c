#!/usr/bin/env bash
# The shop and the rewarded ad in a real window under Xvfb with real mouse events (xdotool):
# close the attendance calendar with the back key, open the shop from the top bar's fish button, buy fish pack 0 for the new player's jewel,
# switch to the jewel page, tap jewel pack 3 twice (the first tap starts the store), buy it in
# the store's window, close the shop, tap the advertisement boat, watch the clip to its end,
# close it and open the mailbox, where the prize waits. With SHOTS=DIR, pictures of each step;
# LANGUAGE_CODE (default en) is a new player's language.
# Usage: window_shop_test.sh GRAVEWICK OUT_DIR
set -euo pipefail
game=$1
out=$2
source "$(dirname "$0")/window_lib.sh"
window_setup "$out"
printf '{"language":"%s"}\n' "${LANGUAGE_CODE:-en}" >"$out/settings.json"

inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat >"$inner" <<'INNER'
#!/usr/bin/env bash
set -uo pipefail
game=$1; out=$2; shots=${SHOTS:-}
trace=$out/trace.jsonl
source "$WINDOW_LIB"
launch_game --config "$out/settings.json" --scene Lobby
# Points of the 1920 x 1080 picture, mapped onto the window as it opened (letterboxed).
click() {
  xdotool mousemove --window "$win" $((ox + $1 * ww / 1920)) $((oy + $2 * wh / 1080)) click 1
}
measure() {
  local w h
  eval "$(xdotool getwindowgeometry --shell "$win")"
  w=$WIDTH; h=$HEIGHT
  if [ $((w * 1080)) -gt $((h * 1920)) ]; then ww=$((h * 1920 / 1080)); wh=$h; else ww=$w; wh=$((w * 1080 / 1920)); fi
  ox=$(((w - ww) / 2)); oy=$(((h - wh) / 2))
}
# A popup grows open over 0.3 s; its buttons are pressed once it stands.
settle() { sleep 0.8; }
shot() {
  [ -n "$shots" ] || return 0
  ffmpeg -loglevel error -y -f x11grab -video_size 1920x1080 -i "$DISPLAY" -frames:v 1 "$shots/$1.png"
}
step() {
  "$@" || { status=1; return 1; }
}
status=1
run() {
  wait_for_lines '"lobby_entered"' 1 60 || return 1
  win=$(xdotool search --sync --name Gravewick | head -1)
  sleep 1
  measure
  xdotool key --window "$win" Escape                          # the attendance calendar closes
  wait_for_lines '"panel_hidden"' 1 20 || return 1
  sleep 0.5
  click 976 70                                                # the fish plus button
  wait_for_lines '"panel":"Shop"' 1 20 || return 1
  settle
  shot window_fish_page
  click 570 629                                               # fish pack 0, one jewel
  wait_for_lines '"popup_shown"' 1 20 || return 1
  settle
  shot window_fish_offer
  click 1160 750                                              # its confirm
  wait_for_lines '"popup_shown"' 2 20 || return 1
  settle
  shot window_fish_bought
  click 960 750                                               # OK
  sleep 0.8
  click 790 340                                               # the jewel page
  sleep 0.5
  click 570 909                                               # jewel pack 3: starts the store
  wait_for_lines '"store_initialized","frame":[0-9]*,"ok":true' 1 20 || return 1
  click 570 909                                               # and now opens its window
  wait_for_lines '"store_dialog"' 1 20 || return 1
  settle
  shot window_store
  click 1180 754                                              # Buy
  wait_for_lines '"result":"Complete"' 1 20 || return 1
  wait_for_lines '"popup_shown"' 3 20 || return 1
  settle
  shot window_jewels_bought
  click 960 750
  sleep 0.8
  click 1580 220                                              # close the shop
  wait_for_lines '"panel_hidden"' 2 20 || return 1
  wait_for_lines '"ad_loaded","frame":[0-9]*,"ok":true' 1 30 || return 1
  settle
  shot window_ad_boat
  click 1650 940                                              # the advertisement boat
  wait_for_lines '"ad_opening"' 1 20 || return 1
  settle
  shot window_ad_clip
  wait_for_lines '"ad_reward"' 1 20 || return 1
  shot window_ad_earned
  click 1820 90                                               # close the clip
  wait_for_lines '"ad_closed"' 1 20 || return 1
  sleep 0.5
  click 1668 75                                               # the mailbox
  wait_for_lines '"panel":"Mail"' 1 20 || return 1
  settle
  shot window_mailbox
  return 0
}
run && status=0
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
exit $status
INNER
chmod +x "$inner"
xvfb-run -a -s "-screen 0 1920x1080x24" "$inner" "$game" "$out" || {
  echo "FAIL: the shop and the ad did not play through; the trace's last lines:" >&2
  tail -n 20 "$out/trace.jsonl" >&2 || true
  exit 1
}
# The pack and the store purchase credited, the prize arrived as one mail.
trace=$out/trace.jsonl
grep -q '"store_purchase".*"product":"com.orvane.gravewick.jewel_3".*"result":"Complete"' "$trace"
[ "$(grep -c '"ad_reward"' "$trace")" -eq 1 ]
echo "shop, store and ad played through"
