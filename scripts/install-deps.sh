#!/usr/bin/env bash
# Installs every Debian package Sparvel needs to build, run, test and benchmark.
# Safe to run again: apt-get skips what is already installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libicu-dev libssl-dev nlohmann-json3-dev zlib1g-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-shadertools-dev qt6-5compat-dev qt6-qpa-plugins libgl-dev
  qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qtqml-models
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-dialogs qml6-module-qtquick-shapes qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qt5compat-graphicaleffects qml6-module-qtcore
  qml6-module-qttest qml6-module-qt-labs-folderlistmodel
  fonts-material-design-icons-iconfont fonts-inter fonts-quicksand
  qt6-pdf-dev qml6-module-qtquick-pdf qt6-image-formats-plugin-pdf
  xvfb xauth
  jdupes rmlint
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi
