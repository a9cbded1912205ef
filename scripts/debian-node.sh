#!/usr/bin/env bash
# Makes Debian's own Node.js (the nodejs package of the Debian archive, 18 on
# Debian 12) runnable from FOLDER, whatever Node.js the machine has installed:
# the packages nodejs and its libnode, fetched with apt-get download and
# unpacked there (nothing is installed), and FOLDER/node, which runs it with
# that library. Its built-in modules that Debian keeps apart (in
# /usr/share/nodejs) come from the packages scripts/install-deps.sh test
# installs. Prints the version, "v18.20.4" say.
#   debian-node.sh FOLDER            fetches and unpacks, unless already done
#   debian-node.sh --version         only prints the version apt offers
set -euo pipefail

fail() {
  echo "debian-node.sh: $*" >&2
  exit 1
}

# The newest version of nodejs in apt's lists that is Debian's own build
# (Debian's versions carry "+dfsg"; a Node.js from elsewhere does not).
version=$(apt-cache madison nodejs 2>/dev/null | awk -F' *[|] *' '$2 ~ /[+]dfsg/ { print $2; exit }')
[ -n "$version" ] || fail "apt's lists hold no Debian nodejs package (apt-get update first)"
upstream=v${version%%+*}
if [ "${1:-}" = --version ]; then
  echo "$upstream"
  exit 0
fi
[ $# -eq 1 ] || { echo "usage: $0 FOLDER | --version" >&2; exit 2; }
folder=$(mkdir -p "$1" && cd "$1" && pwd)

if [ -x "$folder/node" ] && [ "$("$folder/node" --version 2>/dev/null)" = "$upstream" ]; then
  echo "$upstream"
  exit 0
fi

library=$(apt-cache show "nodejs=$version" | sed -n 's/^Depends:.*\(libnode[0-9]*\) (= [^)]*).*/\1/p' | head -n 1)
[ -n "$library" ] || fail "nodejs $version names no libnode package"
rm -rf "$folder/root" "$folder/debs" "$folder/node"
mkdir -p "$folder/debs"
# apt fetches as its own user where it can write; a warning, not a failure,
# where it cannot.
chmod 777 "$folder/debs"
(cd "$folder/debs" && apt-get download -q "nodejs=$version" "$library=$version") >/dev/null ||
  fail "apt-get download nodejs=$version $library=$version failed"
for deb in "$folder"/debs/*.deb; do
  dpkg-deb -x "$deb" "$folder/root"
done
rm -rf "$folder/debs"
so=$(find "$folder/root" -name 'libnode.so.*' -print -quit)
[ -n "$so" ] || fail "$library holds no libnode.so"
# Only libnode lives in that folder, so the programs the tests start (the
# browsers) find their own libraries as before.
cat >"$folder/node" <<EOF
#!/bin/sh
# Debian's nodejs $version, unpacked by scripts/debian-node.sh.
LD_LIBRARY_PATH=${so%/*}\${LD_LIBRARY_PATH:+:\$LD_LIBRARY_PATH} exec $folder/root/usr/bin/node "\$@"
EOF
chmod 755 "$folder/node"

missing=$(LD_LIBRARY_PATH=${so%/*} ldd "$folder/root/usr/bin/node" "$so" | sed -n 's/^[[:space:]]*\([^ ]*\) => not found.*/\1/p' | sort -u)
[ -z "$missing" ] || fail "Node.js $upstream needs libraries this machine lacks: $(echo "$missing" | tr "\n" " ")"
# It reads some built-in modules from /usr/share/nodejs, and stops at once
# without them.
if ! answer=$("$folder/node" -e 'process.stdout.write(process.version)' 2>&1) || [ "$answer" != "$upstream" ]; then
  fail "Debian's Node.js $upstream does not start (scripts/install-deps.sh test installs the modules it reads from /usr/share/nodejs): $(echo "$answer" | head -n 1)"
fi
echo "$upstream"
