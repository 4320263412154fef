#!/bin/sh
# run-builder.sh BUILD SCREENSHOT
# Runs the builder (designmain) from the build's home tree BUILD/brevix in
# the working directory BUILD/run.  With DISPLAY set it runs there until
# the user ends it.  Without one it starts a private Xvfb, waits for the
# LOAD button, saves a screenshot of the screen, loads a new design into
# the canvas peer and saves it over itself as a user does, ends designmain
# as a user does (close box, then the exit panel's "終　了") and checks
# that nothing of the run is left: no process, no work directory, no
# message queue or shared-memory segment of its processes.
set -eu
build=$(cd "$1" && pwd)
shot=$2
export BREVIXHOME="$build/brevix"
mkdir -p "$build/run"
cd "$build/run"
if [ ! -e /usr/lib/X11/rgb.txt ] && [ -z "${XCOLOR:-}" ]; then
    export XCOLOR=/etc/X11/rgb.txt
fi
if [ -n "${DISPLAY:-}" ]; then
    exec "$BREVIXHOME/bin/designmain"
fi

tmp=$(mktemp -d)
xvfb_pid=
dm_pid=
cleanup() {
    [ -n "$dm_pid" ] && kill "$dm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT INT TERM

mkfifo "$tmp/dfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/dfd" >/dev/null 2>&1 &
xvfb_pid=$!
read -r num <"$tmp/dfd"
export DISPLAY=":$num"
export BREVIX_PEER_LOG="$tmp/peers.log"

"$BREVIXHOME/bin/designmain" >"$tmp/out" 2>&1 &
dm_pid=$!
driver="$build/designmain/builder-driver"
if ! "$driver" load "$BREVIX_PEER_LOG"; then
    cat "$tmp/out" >&2
    exit 1
fi
xwd -root -silent | /usr/bin/convert xwd:- "$shot"
# a design of a window and a rectangle, loaded into the canvas peer and
# saved over itself with its C source (under a name of this run's own,
# removed again)
design=check$$
cat >"$design.inf" <<'EOF_DESIGN'
{
    :Type  WINDOW
    :Label  "win"
    :Mode  KWORK
    :Width  300
    :High  200
}
{
    :Type  KORECT
    :Label  "r1"
    :Mode  KRBOX
    :X  10
    :Y  20
    :Width  30
    :Height  40
    :FrameSize  1
    :Color1  RED
    :Color2  BLACK
    :Color3  BLACK
}
EOF_DESIGN
if ! "$driver" edit "$BREVIX_PEER_LOG" "$design.inf" || ! grep -q '"r1"' "$design.inf" ||
    ! grep -q r1 "$design.c" 2>/dev/null; then
    echo "the design was not loaded and saved" >&2
    cat "$tmp/out" >&2
    rm -f "$design.inf" "$design.BAK" "$design.c" "$design.h"
    exit 1
fi
rm -f "$design.inf" "$design.BAK" "$design.c" "$design.h"
# designmain's children, the real programs among them, which write no log
kids=
for s in /proc/[0-9]*/stat; do
    rest=$(sed 's/^.*) //' "$s" 2>/dev/null) || continue
    set -- $rest
    if [ "${2:-}" = "$dm_pid" ]; then
        p=${s#/proc/}
        kids="$kids ${p%/stat}"
    fi
done
"$driver" quit "$BREVIX_PEER_LOG"
status=0
wait "$dm_pid" || status=$?
dm_pid=
if [ "$status" != 0 ]; then
    echo "designmain ended with status $status" >&2
    cat "$tmp/out" >&2
    exit 1
fi

# nothing of the run left behind
pids="$(grep -o '"pid":[0-9]*' "$BREVIX_PEER_LOG" 2>/dev/null | cut -d: -f2 | sort -u) $kids"
left=
i=0
while :; do
    left=
    for p in $pids; do
        if [ -e "/proc/$p" ]; then left="$left $p"; fi
    done
    [ -z "$left" ] && break
    i=$((i + 1))
    [ $i -gt 250 ] && break
    sleep 0.02
done
fail=0
if [ -n "$left" ]; then
    echo "processes left:$left" >&2
    fail=1
fi
if ls -d .F_* >/dev/null 2>&1; then
    echo "work directory left: $(ls -d .F_*)" >&2
    fail=1
fi
for p in $pids; do
    # payload queues name their owner in the key; segments their creator
    if awk -v p="$p" 'NR > 1 && int($1 / 1) >= 0 { k = $1 + 0; if (int(k / 67108864) == 18 && k % 4194304 == p) f = 1 } END { exit !f }' /proc/sysvipc/msg; then
        echo "message queue of process $p left" >&2
        fail=1
    fi
    if awk -v p="$p" 'NR > 1 && $5 == p { f = 1 } END { exit !f }' /proc/sysvipc/shm; then
        echo "shared-memory segment of process $p left" >&2
        fail=1
    fi
done
[ $fail = 0 ] || exit 1
rmdir "$build/run" 2>/dev/null || true
echo "screenshot saved to $shot"
