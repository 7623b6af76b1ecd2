#!/usr/bin/env bash
# Builds the client and runs it on the sample content; options go to cvclient.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target cvclient sample_content
exec build/release/app/cvclient "$@"
