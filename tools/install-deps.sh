#!/bin/sh
# Installs what the editor needs to build, run and test on Debian 12.
set -e
PACKAGES="cmake ninja-build ccache g++ clang libclang-rt-14-dev qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev \
libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev xvfb xauth imagemagick fonts-dejavu-core \
qt6-translations-l10n \
clang-format lintian desktop-file-utils appstream shared-mime-info dpkg-dev file"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
