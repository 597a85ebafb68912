#!/usr/bin/env bash
# Installs the Debian packages the build needs, touching the network only
# when one of them is missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build ccache git
  libgtest-dev libgmock-dev libbenchmark-dev libintelrdfpmath-dev
  libhidapi-dev python3 libcurl4-openssl-dev python3-pyftpdlib xfonts-wqy
  qt6-base-dev qt6-image-formats-plugins libgiac-dev libtommath-dev
  libgif-dev groff
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
