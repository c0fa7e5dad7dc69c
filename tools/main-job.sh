#!/usr/bin/env bash
# The main job.
#   bash tools/main-job.sh BUILD_DIR [catalogue]   the forms catalogue on a sample KELP directory
#   bash tools/main-job.sh BUILD_DIR jax           the JAX engine at work on a generated catalogue
# The catalogue works in $VEL_MAIN_JOB_DIR (default ${TMPDIR:-/tmp}/vel-main-job), the JAX job in
# BUILD_DIR/main-job; each is made afresh, and neither lies in the source tree.
#
# The catalogue: kelpsample writes a KELP directory (forms, the two tables, the pictures kelppics
# draws, WIN.INI, the help files). On a display the catalogue window opens for you: pick a form
# and Open it, and its name is printed. Without a display a short tour plays headless (the
# window, the categories scrolled, a long title list paged, the form information dialog, a form
# opened) and leaves a screenshot of each step.
set -euo pipefail
build=${1:-build/release}
job=${2:-catalogue}
tools=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$build/bin" && pwd)
# The job is known before any folder is touched: an unknown one must not clear the folder a
# JAX job may be working in.
case "$job" in
catalogue) work=${VEL_MAIN_JOB_DIR:-${TMPDIR:-/tmp}/vel-main-job} ;;
jax) work="$(cd "$build" && pwd)/main-job" ;;
*)
    echo "usage: bash tools/main-job.sh BUILD_DIR [catalogue|jax]" >&2
    exit 2
    ;;
esac
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
cd "$work"

catalogue_job() {
    echo "== A sample KELP directory in $work"
    "$bin/kelpsample" "$work"
    export VEL_WININI="$work/WIN.INI"
    if [ -n "${DISPLAY:-}" ]; then
        echo
        echo "== The forms catalogue: choose a category, pick a form and press Open"
        local status=0
        "$bin/velhost" kelp || status=$?
        [ "$status" -ne 3 ] && return "$status"
        echo "(the display $DISPLAY cannot be opened: the tour plays headless instead)"
    fi
    echo
    echo "== A tour of the catalogue, headless"
    mkdir -p shots
    cd shots
    "$bin/velhost" kelp --headless --script "$tools/main-job-tour.vel" | tee ../tour.txt
    echo
    echo "== Screenshots of each step"
    for shot in "$work"/shots/*.png; do echo "  $shot"; done
    echo
    grep -m1 '^form ' ../tour.txt | sed 's/^form /The form opened: /'
}

jax_job() {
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
}

case "$job" in
catalogue) catalogue_job ;;
jax) jax_job ;;
esac
