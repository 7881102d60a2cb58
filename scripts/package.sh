#!/usr/bin/env bash
# Installs what is needed, builds the Debian package and leaves it at
# build-package/orvaks_<version>_<arch>.deb; lintian checks it (an error
# fails the script).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh lintian dpkg-dev file
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVAKS_TESTS=OFF \
  -DORVAKS_BENCH=OFF >/dev/null
cmake --build build-package
(cd build-package && cpack -G DEB >/dev/null)
deb=$(ls build-package/orvaks_*.deb | head -1)
# Errors fail the package; warnings are shown.
lintian --tag-display-limit 0 "$deb" | tee build-package/lintian.txt
if grep -q '^E:' build-package/lintian.txt; then
  echo "lintian: greške u paketu $deb" >&2
  exit 1
fi
echo "$deb"
