#!/usr/bin/env bash
# ./build.sh run   - install what is missing, build in Release and start the program
# ./build.sh test  - install what is missing, build and run every test through CTest, build everything
#                    with clang too and run each fuzz target for a minute
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-dev
  qt6-base-dev libqscintilla2-qt6-dev libjpeg62-turbo-dev libgl-dev
  fonts-liberation qt6-translations-l10n libgtest-dev locales
  xvfb xdotool xclip x11-utils imagemagick xauth libx11-dev tesseract-ocr
  cups-daemon cups-client libcups2-dev poppler-utils
)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
  cmake --build build --parallel "$(nproc)"
}

# The unit and widget tests once more with AddressSanitizer and UBSan, which catch the memory faults a
# passing test can hide (use after free, reads past a buffer).
sanitized_tests() {
  local flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
  cmake --build build-sanitize --parallel "$(nproc)"
  (cd build-sanitize && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure --parallel "$(nproc)" \
    --timeout 600 --label-exclude e2e)
}

# The whole project built once more with clang, which must take it as g++ does; the fuzz targets are
# part of that build (libFuzzer with AddressSanitizer and UBSan). Each runs for a minute from its seeds
# in fuzz/corpus/; what it learns goes to build-clang/, never into the seeds. A finding fails the run.
clang_build_and_fuzz() {
  cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DQUORVEL_BUILD_FUZZ=ON
  cmake --build build-clang --parallel "$(nproc)"
  local target
  for target in rtf_reader model_reader; do
    local work=build-clang/fuzz-work/$target
    rm -rf "$work"
    mkdir -p "$work/corpus" "$work/findings"
    echo "Fuzzing $target for 60 s"
    build-clang/fuzz/${target}_fuzz -max_total_time=60 -max_len=32768 -print_final_stats=1 \
      -artifact_prefix="$work/findings/" "$work/corpus" "fuzz/corpus/$target"
  done
}

case "${1:-}" in
  run)
    install_packages
    build
    exec ./build/app/quorvel
    ;;
  test)
    install_packages
    build
    (cd build && ctest --output-on-failure --parallel "$(nproc)" --timeout 600)
    sanitized_tests
    clang_build_and_fuzz
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
