#!/usr/bin/env bash
# Builds the package, installs it into this machine (root only), uses it as
# a new user would, removes it and checks nothing of it is left.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
  echo "package-check: needs root (dpkg -i); skipped" >&2
  exit 0
fi
deb=$(bash scripts/package.sh | tail -1)
fail() { echo "package-check: $*" >&2; exit 1; }
# What the program needs to show its window is a dependency, not a
# recommendation an install may leave out.
dpkg-deb -f "$deb" Depends | grep -q 'qt6-qpa-plugins' || fail "no dependency on qt6-qpa-plugins"
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=-1 install -y -qq "./$deb" >/dev/null
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {sub(/^\./, "", $6); print $6}')
zcat /usr/share/man/man1/orvaks.1.gz | grep -q 'new\\-register' || fail "man orvaks lacks --new-register"
grep -q '^Name\[sr\]=' /usr/share/applications/rs.dravlin.Orvaks.desktop ||
  fail "the desktop entry has no Cyrillic name"
[ "$(/usr/bin/orvaks-db --version)" = "orvaks-db $(dpkg-deb -f "$deb" Version)" ] ||
  fail "orvaks-db --version"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/orvaks-db demo "$work/probni.db" --cheques 50 >/dev/null || fail "orvaks-db demo"
# A new user: an empty home; the program makes its folder and register there.
home="$work/home"
mkdir -p "$home"
env -i PATH=/usr/bin:/bin HOME="$home" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" \
  /usr/bin/orvaks --startup-benchmark --new-register sample 2>"$work/orvaks.err" ||
  { cat "$work/orvaks.err" >&2; fail "orvaks did not start"; }
[ -s "$home/.local/share/orvaks/baza.db" ] || fail "no register in ~/.local/share/orvaks"
[ -f "$home/.local/share/orvaks/Opcije.ini" ] || fail "no Opcije.ini in ~/.local/share/orvaks"
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=-1 purge -y -qq orvaks >/dev/null
for f in $files; do
  [ ! -e "$f" ] || fail "$f left after removal"
done
[ -s "$home/.local/share/orvaks/baza.db" ] || fail "the user's register went with the package"
echo "package-check: $deb installed, used and removed"
