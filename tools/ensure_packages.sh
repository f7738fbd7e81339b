#!/usr/bin/env bash
# Makes sure the Debian packages that a step needs are installed: `build` (the programs), `test`
# (the whole test suite), `ci` (the test suite with the browser checks, the WebAssembly build and npm,
# the sanitizers and the fuzzers). Missing packages are installed with apt-get when run as root;
# otherwise the script stops at once with the one apt-get line to run.
set -euo pipefail

step=${1:-build}

# package:how to tell it is there (a command, or a file path)
build=(cmake:cmake g++:g++ make:make libxxhash-dev:/usr/include/xxhash.h
  libfast-float-dev:/usr/include/fast_float/fast_float.h)
test=(libgtest-dev:/usr/include/gtest/gtest.h python3:python3 clang-format:clang-format
  groff-base:groff)
ci=(chromium:chromium clang:clang++ libclang-rt-dev:/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a
  emscripten:emcc nodejs:node npm:npm)

case "$step" in
  build) wanted=("${build[@]}") ;;
  test) wanted=("${build[@]}" "${test[@]}") ;;
  ci) wanted=("${build[@]}" "${test[@]}" "${ci[@]}") ;;
  *) echo "usage: $0 build|test|ci" >&2; exit 2 ;;
esac

missing=()
for entry in "${wanted[@]}"; do
  package=${entry%%:*}
  sign=${entry#*:}
  if [[ $sign == /* ]]; then
    compgen -G "$sign" >/dev/null || missing+=("$package")
  else
    command -v "$sign" >/dev/null || missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages; install them with:" >&2
  echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
echo "installing ${missing[*]}" >&2
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
