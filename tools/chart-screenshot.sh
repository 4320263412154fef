#!/bin/sh
# chart-screenshot.sh [BUILD [PNG]]
# Runs the chart example (BUILD/charts, build/ by default) on a private
# Xvfb until its series have moved a few timer ticks, and saves its panel,
# cut out of the screen, as PNG (docs/charts.png by default).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
out=${2:-$here/docs/charts.png}
if [ ! -x "$build/charts" ]; then
    echo "no chart example in $build (build it first)" >&2
    exit 1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
# without DISPLAY the example script starts its own server
env -u DISPLAY KIT_EXAMPLE_SCREEN=1280x1024x24 "$here/tools/run-example.sh" "$build/charts" "$tmp/screen.png" >/dev/null
# the panel: 1160 x 890 at 20, 20 with a 2-pixel border
mkdir -p "$(dirname "$out")"
/usr/bin/convert "$tmp/screen.png" -crop 1164x894+20+20 +repage "$out"
echo "screenshot saved to $out"
