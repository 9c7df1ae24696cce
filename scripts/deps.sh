#!/usr/bin/env bash
# Installs the Debian packages Morvane needs to build, test and run, if missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev libpng-dev zlib1g-dev libdeflate-dev
  clang clang-format libclang-rt-14-dev git
  libwine nsis fonts-font-awesome fonts-dejavu-core adwaita-icon-theme libqt6svg6
  xvfb xauth libxcursor-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  desktop-file-utils appstream man-db zsh fish lintian dpkg-dev file gtk-update-icon-cache
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
