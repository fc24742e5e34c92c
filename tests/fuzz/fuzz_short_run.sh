#!/usr/bin/env bash
# A short run of every libFuzzer target (scripts/fuzz SECONDS). Building them with clang costs
# several CPU-minutes, so it runs only when GRAVEWICK_FUZZ_IN_TEST=1 (and clang is there);
# otherwise it is skipped.
# Usage: fuzz_short_run.sh SOURCE_DIR [SECONDS]
set -euo pipefail
src=$1
seconds=${2:-5}
[[ ${GRAVEWICK_FUZZ_IN_TEST:-0} == 1 ]] || { echo "SKIP: set GRAVEWICK_FUZZ_IN_TEST=1 to run the fuzz targets"; exit 77; }
command -v clang++ >/dev/null || { echo "SKIP: clang++ is not installed"; exit 77; }
exec "$src/scripts/fuzz" "$seconds"
