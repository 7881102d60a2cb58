#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, and any
# named as arguments. Quick when everything is already there.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools
  libsqlite3-dev sqlite3 libpq-dev postgresql postgresql-15-auto-failover pg-auto-failover-cli pgbackrest libxlsxwriter-dev libzip-dev libfreexl-dev libgsf-1-dev libharfbuzz-dev zlib1g-dev
  python3-openpyxl python3-xlwt time
  fonts-dejavu-core poppler-utils qpdf libreoffice-calc-nogui nodejs libjs-pdf
  cups cups-client cups-bsd cups-filters libcups2-dev mupdf-tools groff-base
)

packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Instaliram: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
# Another apt (an unattended upgrade, a second terminal) may hold the
# package locks: wait for it instead of failing. The install waits on its
# own; the list update does not, so it is tried again.
until out=$(LC_ALL=C "${sudo_cmd[@]}" apt-get update -qq 2>&1); do
  if ! grep -q 'Could not get lock' <<<"$out"; then
    echo "$out" >&2
    exit 1
  fi
  echo "Čekam da drugi apt oslobodi spisak paketa..." >&2
  sleep 5
done
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=-1 install -y -qq \
  --no-install-recommends "${missing[@]}"
