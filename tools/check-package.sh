#!/bin/sh
# Builds the Debian package from a build folder and checks it as a Debian
# maintainer would: lintian must report nothing, the desktop entry and the
# metainfo must pass their validators. With --install (as root) the package is
# then installed with apt and the installed programs are run: kesr-cli on the
# installed demo game, the editor offscreen until its chooser shows.
#   tools/check-package.sh build [--install]
set -eu
build=${1:?usage: tools/check-package.sh BUILD_DIR [--install]}
install=${2:-}
src=$(cd "$(dirname "$0")/.." && pwd)
cmake --build "$build"
(cd "$build" && rm -f kesr_*.deb && cpack -G DEB >/dev/null)
deb=$(ls "$build"/kesr_*.deb)
echo "package: $deb"

# Lintian prints nothing for a clean package; any line fails the check.
# (Its notes on standard error, such as running as root, are not tags.)
report=$(lintian --fail-on none "$deb")
echo "lintian: ${report:-no tags}"
[ -z "$report" ]

desktop-file-validate "$src/resources/desktop/kesr.desktop"
appstreamcli validate --no-net --pedantic "$build"/package/*.metainfo.xml

[ "$install" = "--install" ] || exit 0
DEBIAN_FRONTEND=noninteractive apt-get install -y --reinstall "$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")"
kesr-cli info /usr/share/kesr/demo/save1.gam
# The editor in an empty folder and a fresh home: the chooser offers the demo game.
home=$(mktemp -d)
(cd "$home" && HOME="$home" XDG_DATA_HOME="$home/data" QT_QPA_PLATFORM=offscreen KESR_QUIT_WHEN_SHOWN=1 \
  timeout 60 kesr)
[ -f "$home/data/kesr/demo/save1.gam" ]
echo "installed kesr showed its chooser and offered the demo game"
rm -rf "$home"
