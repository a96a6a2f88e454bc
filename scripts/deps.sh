#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when
# any is missing. Sourced by run.sh and test.sh.
set -euo pipefail

chronaval_packages=(
  g++ make cmake pkg-config
  qt6-base-dev libgl-dev fonts-dejavu-core
  netbase
)
chronaval_test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  socat iproute2 util-linux ntpsec-ntpdate dbus
)

chronaval_install() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=()
    [[ $(id -u) -eq 0 ]] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}
