#!/usr/bin/env bash
# The main job: the JAX engine at work on a generated forms catalogue of a few thousand records.
#   bash tools/main-job.sh BUILD_DIR
# Works in BUILD_DIR/main-job (made afresh), runs each command line through `jax` and shows its
# result.
set -euo pipefail
build=${1:-build/release}
bin=$(cd "$build/bin" && pwd)
work="$(cd "$build" && pwd)/main-job"
rm -rf "$work"
mkdir -p "$work"
cd "$work"
export VEL_WININI="$PWD/WIN.INI"
: >"$VEL_WININI"

echo "== A sample catalogue"
"$bin/jaxsample" KELP2.DBF --records 4000 --seed 7 --marked 3
echo
echo "== The JAX commands, one line at a time"
status=0
"$bin/jax" --no \
    "COUNT KELP2 CATEGORY=Legal" \
    "COUNT KELP2 TITLE=...lease... AND 'CATEGORY=@set(C=Legal,Real Estate)'" \
    "COUNT KELP2 TITLE=Residential... OR TITLE=...agreement" \
    "COUNT KELP2 CATEGORY=@range(R=A,F) AND UPDATED>=20200101" \
    "LOCATE KELP2 'TITLE=Simple Lease...'" \
    "LOCATE KELP2 TITLE=...Receipt AND CATEGORY=Tax 2000 999999 1" \
    "LOCATE KELP2 TITLE=...Receipt AND CATEGORY=Tax 2000 1 -1" \
    "INDEX KELP2 TITLE KELP2T" \
    "LOCATE KELP2 TITLE=Monthly... KELP2T.NDX" \
    "LOCATE KELP2 TITLE>=Vehicle KELP2T.NDX" \
    "SORT KELP2 CATEGORY KELPSORT" \
    "COUNT KELPSORT CATEGORY=Legal" \
    "DELETE KELP2 TITLE=...Invoice... AND CATEGORY=Finance" \
    "DELETE KELP2 17" \
    "UNDELETE KELP2 17" \
    "PACK KELP2 KELPPACK" \
    "PACK KELP2" \
    "REINDEX KELP2 KELP2T" \
    "COUNT KELP2 TITLE=Nothing" \
    "LOCATE KELP2 TITLE<...x" \
    || status=$?
echo
echo "== Files left in $work"
ls -l "$PWD"
echo
echo "(the exit status of jax is the code of its last failing line: $status; the last line"
echo " above shows a refused pattern on purpose)"
