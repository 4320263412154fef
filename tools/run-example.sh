#!/bin/sh
# run-example.sh PROGRAM SCREENSHOT
# With DISPLAY set, runs the example there until its panel is closed.
# Without one, starts a private Xvfb (screen KIT_EXAMPLE_SCREEN, 1024x768x24
# by default), waits for the example's panel, saves a screenshot of the
# screen and ends both.
set -eu
prog=$1
shot=$2
if [ -n "${DISPLAY:-}" ]; then
    exec "$prog"
fi

tmp=$(mktemp -d)
xvfb_pid=
prog_pid=
cleanup() {
    [ -n "$prog_pid" ] && kill "$prog_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT INT TERM

mkfifo "$tmp/dfd" "$tmp/ready"
Xvfb -displayfd 3 -screen 0 "${KIT_EXAMPLE_SCREEN:-1024x768x24}" -nolisten tcp 3>"$tmp/dfd" >/dev/null 2>&1 &
xvfb_pid=$!
read -r num <"$tmp/dfd"
export DISPLAY=":$num"

# the example prints "ready" once its panel is shown, then waits for its
# standard input to close
exec 4<>"$tmp/ready"
KIT_EXAMPLE_ONESHOT=1 "$prog" <"$tmp/ready" >"$tmp/out" 4>&- &
prog_pid=$!
i=0
until grep -q ready "$tmp/out" 2>/dev/null; do
    i=$((i + 1))
    if [ $i -gt 500 ] || ! kill -0 "$prog_pid" 2>/dev/null; then
        echo "the example did not show its panel" >&2
        cat "$tmp/out" >&2
        exit 1
    fi
    sleep 0.02
done
xwd -root -silent | /usr/bin/convert xwd:- "$shot"
exec 4>&-
wait "$prog_pid" || true
prog_pid=
echo "screenshot saved to $shot"
