#!/usr/bin/env bash
# The fuzz targets' short run in the test build: seeds made by scripts/fuzz-seeds (the driver
# writes the save record seeds as the save target does), then every target on its seeds and
# a fixed number of mutations.
# Usage: fuzz_smoke_test.sh SOURCE_DIR DRIVER WORK_DIR
set -euo pipefail
src=$1
driver=$2
work=$3
mkdir -p "$work"
"$src/scripts/fuzz-seeds" "$work/seeds" "$driver"
cd "$work"
rm -f fuzz-finding-*
exec "$driver" "$work/seeds"
