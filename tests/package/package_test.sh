#!/usr/bin/env bash
# Builds the Debian package of this build with cpack, unpacks it into a temporary root (never
# into the machine: dpkg -x), checks what it holds and what it depends on, and runs the
# installed program headless from there, with no --bundles and away from the source tree.
# Usage: package_test.sh CPACK BUILD_DIR OUT_DIR
set -euo pipefail
cpack=$1
build=$2
out=$3
for tool in dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/setup adds it)"; exit 77; }
done
[[ -f "$build/bundles/Linux/manifest.json" ]] ||
  { echo "FAIL: $build/bundles is not packed; build the default target first" >&2; exit 1; }
rm -rf "$out" && mkdir -p "$out"

if ! (cd "$build" && "$cpack" -G DEB -B "$out/cpack") >"$out/cpack.log" 2>&1; then
  tail -30 "$out/cpack.log" >&2
  echo "FAIL: cpack -G DEB failed; log in $out/cpack.log" >&2
  exit 1
fi
deb=$(find "$out/cpack" -maxdepth 1 -name '*.deb' | head -1)
[[ -n "$deb" ]] || { echo "FAIL: cpack wrote no .deb" >&2; exit 1; }
echo "package: $deb ($(stat -c %s "$deb") bytes)"

fail() { echo "FAIL: $*" >&2; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
for lib in libsdl2-2.0-0 libsdl2-mixer libsdl2-image libsdl2-ttf libbox2d libzip fonts-noto-cjk; do
  grep -q "$lib" <<<"$depends" || fail "the package does not depend on $lib"
done

root=$out/root
dpkg-deb -x "$deb" "$root"
for f in usr/bin/gravewick usr/share/gravewick/bundles/Linux/manifest.json \
  usr/share/gravewick/builtin/popup/popups.json \
  usr/share/applications/com.orvane.gravewick.desktop \
  usr/share/metainfo/com.orvane.gravewick.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/com.orvane.gravewick.svg; do
  [[ -e "$root/$f" ]] || fail "the package has no /$f"
done
for size in 16 24 32 48 64 128 256 512; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/com.orvane.gravewick.png
  [[ -s "$icon" ]] || fail "no ${size}x${size} icon"
  [[ "$(file -b "$icon")" == *"$size x $size"* ]] || fail "$icon is not $size x $size: $(file -b "$icon")"
done
grep -q '^Exec=gravewick$' "$root/usr/share/applications/com.orvane.gravewick.desktop" ||
  fail "the desktop file does not start gravewick"
grep -q '<caption>' "$root/usr/share/metainfo/com.orvane.gravewick.metainfo.xml" ||
  fail "the metainfo has no screenshot captions"

# The installed program, from an unrelated folder, on its own content only: a first start
# fetches the bundles it ships into an empty cache (Return accepts the download prompt), then
# plays the splash screen from them.
cd "$out"
printf '%s\n' '20 key return' '200 key return' '260 key return' >"$out/keys.txt"
status=0
env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$root/usr/bin/gravewick" --headless --frames 300 \
  --data-dir "$out/data" --cache-dir "$out/cache" --input "$out/keys.txt" \
  --trace "$out/trace.jsonl" --screenshot "150:$out/frame150.png" \
  >"$out/run.log" 2>&1 || status=$?
[[ $status -eq 0 ]] || { cat "$out/run.log" >&2; fail "the installed program exited with $status"; }
for event in download_prompt bundle_cached; do
  grep -q "\"event\":\"$event\"" "$out/trace.jsonl" ||
    { cat "$out/run.log" >&2; fail "the installed program wrote no $event"; }
done
grep -q '"event":"scene_loaded".*"scene":"Splash"' "$out/trace.jsonl" ||
  { cat "$out/run.log" >&2; fail "the installed program did not reach the splash screen"; }
[[ -s "$out/frame150.png" ]] || fail "no screenshot from the installed program"
echo "the installed program fetched its own bundles, played the splash and drew frame 150"
