#!/bin/sh
# Runs a command with the services the suite shares.  X servers are private
# to each test process (the harness starts them); this script starts what is
# shared by the whole run and stops it again, whatever the command's result:
#
#   a private Wnn conversion server (jserver), in a temporary jserver_dir
#   with the system's dictionaries linked and an empty, writable usr/, on a
#   free server number n (TCP port 22273 + n); the command finds it in
#   JSERVER=localhost:n.
#
# The X input method server (kinput2) needs an X server, so the tests that
# use it start their own on their private X server, converting through this
# jserver (kt::Kinput2 in tests/harness).
set -u

WNN_DIC=/var/lib/wnn/ja_JP/dic

jdir=
jnum=
jpid=

tool() {
    command -v "$1" 2>/dev/null || echo "/usr/sbin/$1"
}

# The process id of the server started with our jserverrc.
find_jserver_pid() {
    for d in /proc/[0-9]*; do
        c=$( (tr '\000' ' ' <"$d/cmdline") 2>/dev/null) || continue
        case "$c" in
        *"-f $jdir/jserverrc "*)
            echo "${d#/proc/}"
            return 0
            ;;
        esac
    done
    return 1
}

start_jserver() {
    jserver=$(tool jserver)
    wnnstat=$(tool wnnstat)
    if [ ! -x "$jserver" ] || [ ! -d "$WNN_DIC/pubdic" ]; then
        echo "with-services: no jserver or no dictionaries in $WNN_DIC" >&2
        return 1
    fi
    jdir=$(mktemp -d "${TMPDIR:-/tmp}/kitjserver.XXXXXX") || return 1
    mkdir "$jdir/dic" "$jdir/dic/usr" || return 1
    ln -s "$WNN_DIC/pubdic" "$jdir/dic/pubdic" || return 1
    ln -s "$WNN_DIC/gerodic" "$jdir/dic/gerodic" || return 1
    cat >"$jdir/jserverrc" <<EOF
max_client 64
jserver_dir $jdir/dic
readfile pubdic/kihon.dic
readfile pubdic/setsuji.dic
readfile pubdic/koyuu.dic
readfile pubdic/chimei.dic
readfile pubdic/jinmei.dic
readfile pubdic/special.dic
readfile pubdic/computer.dic
readfile pubdic/symbol.dic
readfile pubdic/tankan.dic
readfile pubdic/bio.dic
readfile gerodic/g-jinmei.dic
readfile pubdic/full.fzk
def_param 2 10 2 45 100 200 5 1 40 -100 200 -100 200 80 200 200 200
EOF
    # The server forks into the background after binding its port and then
    # exits with status 15; a port in use makes it exit with another status.
    n=$(($$ % 4000 + 100))
    tries=0
    st=1
    while [ $tries -lt 40 ]; do
        "$jserver" -f "$jdir/jserverrc" -s "$jdir/log" -N "$n" >"$jdir/out" 2>&1
        st=$?
        [ $st -eq 15 ] && break
        n=$(((n + 31) % 4000 + 100))
        tries=$((tries + 1))
    done
    if [ $st -ne 15 ]; then
        echo "with-services: jserver did not start (see $jdir/log)" >&2
        return 1
    fi
    jnum=$n
    jpid=$(find_jserver_pid) || jpid=
    i=0
    until "$wnnstat" "localhost:$n" >/dev/null 2>&1; do
        i=$((i + 1))
        if [ $i -ge 600 ]; then
            echo "with-services: jserver localhost:$n does not answer" >&2
            return 1
        fi
        sleep 0.1
    done
    JSERVER=localhost:$n
    export JSERVER
    return 0
}

stop_jserver() {
    if [ -n "$jnum" ]; then
        "$(tool wnnkill)" "localhost:$jnum" >/dev/null 2>&1
        jnum=
    fi
    if [ -n "$jpid" ]; then
        i=0
        while kill -0 "$jpid" 2>/dev/null && [ $i -lt 50 ]; do
            sleep 0.1
            i=$((i + 1))
        done
        if kill -0 "$jpid" 2>/dev/null; then
            kill "$jpid" 2>/dev/null
            sleep 0.5
            kill -9 "$jpid" 2>/dev/null
        fi
        jpid=
    fi
    if [ -n "$jdir" ]; then
        rm -rf "$jdir"
        jdir=
    fi
}

cleanup() {
    stop_jserver
}
trap cleanup EXIT
trap 'cleanup; exit 130' INT
trap 'cleanup; exit 143' TERM

unset JSERVER
if ! start_jserver; then
    echo "with-services: running without a shared jserver" >&2
    stop_jserver
fi

"$@"
