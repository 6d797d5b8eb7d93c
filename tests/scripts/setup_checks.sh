#!/usr/bin/env bash
# Checks what scripts/setup would install for each use: playing installs what building and serving
# need, never the tests' browser or their npm packages.
set -u
setup="$(dirname "$0")/../../scripts/setup"
fail() { echo "FAIL: $*"; exit 1; }

has() { echo "$1" | grep -qx -- "$2"; }

web=$("$setup" --list web) || fail "setup --list web exited with $?"
for p in emscripten fonttools cmake fonts-dejavu-core; do has "$web" "$p" || fail "the page's build needs $p: $web"; done
for p in chromium libgtest-dev clang libsdl2-dev "npm ci --prefix web"; do
    has "$web" "$p" && fail "playing in the browser installs $p"
done

desktop=$("$setup" --list desktop) || fail "setup --list desktop exited with $?"
for p in g++ libsdl2-dev libopenal-dev libgles-dev; do has "$desktop" "$p" || fail "the window needs $p: $desktop"; done
for p in emscripten chromium libgtest-dev "npm ci --prefix web"; do
    has "$desktop" "$p" && fail "playing in the window installs $p"
done

all=$("$setup" --list) || fail "setup --list exited with $?"
for p in libsdl2-dev emscripten chromium libgtest-dev clang "npm ci --prefix web"; do
    has "$all" "$p" || fail "the tests need $p: $all"
done

"$setup" --list phone >/dev/null 2>&1
[ $? -eq 2 ] || fail "an unknown use must exit with 2"
echo "setup checks passed"
