#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build and test the project,
# and makes the Polish UTF-8 locale the locale tests run under; skips what is
# already there.
set -euo pipefail
packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev libreadline-dev
          python3 python3-ezdxf librsvg2-bin groff fonts-urw-base35 poppler-utils clang libclang-rt-dev locales git strace)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if ((${#missing[@]})); then
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
if ! locale -a | grep -qix 'pl_PL\.utf-\?8'; then
  $sudo localedef -i pl_PL -c -f UTF-8 -A /usr/share/locale/locale.alias pl_PL.UTF-8
fi
