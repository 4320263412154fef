#!/bin/sh
# Installs the Debian packages the kit needs to build, run and test, when
# they are missing.  Runs apt-get as root, or through sudo otherwise.
# ("file" is what CPack uses to find the library's package dependencies.)
set -e

PKGS="build-essential cmake pkg-config g++-multilib qemu-user \
 libx11-dev libxext-dev libxtst-dev libwnn-dev libgtest-dev googletest \
 xvfb xfonts-base file \
 freewnn-jserver kinput2-wnn locales imagemagick x11-apps xbitmaps binutils clang libclang-rt-14-dev \
 libx11-dev:i386 libxext-dev:i386 libxtst-dev:i386 libwnn-dev:i386 libgtest-dev:i386"

if [ "$(id -u)" = 0 ]; then SUDO=; else SUDO=sudo; fi

missing=
for p in $PKGS; do
    case $p in *:*) q=$p ;; *) q=$p:$(dpkg --print-architecture) ;; esac
    st=$(dpkg-query -W -f='${Status}' "$q" 2>/dev/null || dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    case $st in *"install ok installed"*) ;; *) missing="$missing $p" ;; esac
done

if [ -n "$missing" ]; then
    echo "installing:$missing"
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        $SUDO dpkg --add-architecture i386
    fi
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing
fi

# The Japanese locale is generated after every package is in, since a libc
# upgrade pulled in above wipes locales made earlier.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.eucjp$'; then
    if ! grep -q '^ja_JP.EUC-JP EUC-JP' /etc/locale.gen 2>/dev/null; then
        echo 'ja_JP.EUC-JP EUC-JP' | $SUDO tee -a /etc/locale.gen >/dev/null
    fi
    $SUDO locale-gen >/dev/null
fi
exit 0
