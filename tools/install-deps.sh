#!/bin/sh
# install-deps.sh [run|all|bench]
# Installs the Debian packages the kit needs, when they are missing.  Runs
# apt-get as root, or through sudo otherwise.
#   run  what building and running the programs needs: the compilers, the
#        X and Wnn libraries, the X server and fonts, and the tools that
#        take the screenshots without a display (make run, make demo)
#   all  (the default) that and what the tests, the i386 build, the fuzz
#        targets and the packages need: GoogleTest, clang, qemu-user, the
#        i386 libraries, the Wnn and input method servers, the Japanese
#        locale ("file" is what CPack uses to find the library's package
#        dependencies)
#   bench all that and FLTK, the second baseline of the table and typing
#        benchmarks (nothing else needs it)
set -e

RUN_PKGS="build-essential cmake libx11-dev libxext-dev libxtst-dev libwnn-dev \
 xvfb xfonts-base x11-apps imagemagick"
TEST_PKGS="pkg-config g++-multilib qemu-user libgtest-dev googletest file \
 freewnn-jserver kinput2-wnn locales xbitmaps binutils clang libclang-rt-14-dev \
 libx11-dev:i386 libxext-dev:i386 libxtst-dev:i386 libwnn-dev:i386 libgtest-dev:i386"

case ${1:-all} in
run) PKGS=$RUN_PKGS ;;
all) PKGS="$RUN_PKGS $TEST_PKGS" ;;
bench) PKGS="$RUN_PKGS $TEST_PKGS libfltk1.3-dev" ;;
*) echo "usage: $0 [run|all|bench]" >&2; exit 2 ;;
esac

if [ "$(id -u)" = 0 ]; then SUDO=; else SUDO=sudo; fi

missing=
for p in $PKGS; do
    case $p in *:*) q=$p ;; *) q=$p:$(dpkg --print-architecture) ;; esac
    st=$(dpkg-query -W -f='${Status}' "$q" 2>/dev/null || dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    case $st in *"install ok installed"*) ;; *) missing="$missing $p" ;; esac
done

if [ -n "$missing" ]; then
    echo "installing:$missing"
    case $missing in
    *:i386*) i386=1 ;;
    *) i386= ;;
    esac
    if [ -n "$i386" ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
        $SUDO dpkg --add-architecture i386
    fi
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing
fi

[ "${1:-all}" = run ] && exit 0

# The Japanese locale is generated after every package is in, since a libc
# upgrade pulled in above wipes locales made earlier.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.eucjp$'; then
    if ! grep -q '^ja_JP.EUC-JP EUC-JP' /etc/locale.gen 2>/dev/null; then
        echo 'ja_JP.EUC-JP EUC-JP' | $SUDO tee -a /etc/locale.gen >/dev/null
    fi
    $SUDO locale-gen >/dev/null
fi
exit 0
