#!/bin/sh
# Installs the Debian packages the program, its tests and its data scripts need.
set -e
PACKAGES="cmake g++ make qt6-base-dev qt6-qpa-plugins libgtest-dev libgmock-dev libbenchmark-dev \
python3 xz-utils hunspell-ru hunspell-tools fonts-dejavu-core xvfb xauth fortunes-ru qt6-translations-l10n \
sharutils shared-mime-info \
desktop-file-utils xdg-utils libglib2.0-bin"
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
