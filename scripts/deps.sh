#!/usr/bin/env bash
# Installs the Debian packages the build, the demo and the tests need, when
# any is missing. Safe to run again: it does nothing when all are present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev
  zlib1g-dev libdeflate-dev libpng-dev libpugixml-dev rapidjson-dev libfreetype-dev
  libsqlcipher-dev sqlcipher libssl-dev libcurl4-openssl-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  # Drawing: OpenGL ES 2 through EGL on Mesa (its software rasteriser where
  # there is no GPU), a CJK font for the labels, the desktop window, and a
  # virtual display with its tools for the window's test.
  libegl-dev libgles-dev libgl1-mesa-dri fonts-wqy-microhei libsdl2-dev
  xvfb xdotool x11-apps
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
