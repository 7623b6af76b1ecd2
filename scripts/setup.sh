#!/usr/bin/env bash
# Installs the Debian packages that building and testing need. Safe to run again.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev rapidjson-dev
  liblua5.4-dev libssl-dev libcurl4-openssl-dev zlib1g-dev
  libprotobuf-dev protobuf-compiler
  libcpp-httplib-dev libspdlog-dev
  libpng-dev libjpeg62-turbo-dev
  openssl
  lua5.4
  clang libclang-rt-dev
  libicu-dev unicode-data
  # The download benchmarks start their own nginx on 127.0.0.1 (bench/remote).
  nginx-light
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
