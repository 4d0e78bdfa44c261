#!/usr/bin/env bash
# Installs into an empty folder: just the module and its header arrive, and the header compiles alone.
set -euo pipefail
cmake=$1 build=$2 compiler=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

"$cmake" --install "$build" --prefix "$prefix"
cd "$prefix"
diff <(find . -type f | sort) - <<'END'
./include/uint16_rgba/uint16_rgba.hpp
./lib/libuint16_rgba.so
END
"$compiler" -std=c++17 -Wall -Wextra -Werror -fsyntax-only -I include -x c++ - \
  <<<'#include <uint16_rgba/uint16_rgba.hpp>'
