#!/bin/sh
# demo-screenshot.sh [BUILD [DIR]]
# Runs the demo's test tour (BUILD/tests/test_demo, build/ by default) on
# its private Xvfb and Wnn server, saving the pictures it takes along the
# way into DIR (docs/ by default): demo.png (the panel as it opens),
# demo-more.png (the second panel as it first shows), demo-japanese.png
# (Japanese input converting in a field, the status line in the panel)
# and demo-menu.png (a menu open), each taken before anything else was
# done in that run of the demo.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
out=${2:-$here/docs}
if [ ! -x "$build/tests/test_demo" ] || [ ! -x "$build/demo" ]; then
    echo "no demo or demo test in $build (build it first)" >&2
    exit 1
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)
env -u DISPLAY KIT_DEMO_SHOTS="$out" "$build/tests/test_demo" --gtest_brief=1 >/dev/null
for f in demo demo-more demo-japanese demo-menu; do
    echo "screenshot saved to $out/$f.png"
done
