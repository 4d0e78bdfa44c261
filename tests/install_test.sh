#!/usr/bin/env bash
# Installs into an empty folder: just the module and its header arrive, and the header compiles alone.
# Then the README's "Call a slot" program, built against the header, finds the module through
# LD_LIBRARY_PATH and exits with 0.
set -euo pipefail
cmake=$1 build=$2 compiler=$3 readme=$4
prefix=$(mktemp -d) program=$(mktemp -d)
trap 'rm -rf "$prefix" "$program"' EXIT

# The first C++ block of the section.
awk '
  code && /^```$/ { exit }
  code { print; next }
  /^## / { section = $0 == "## Call a slot" }
  section && /^```cpp$/ { code = 1 }
' "$readme" >"$program/call.cpp"
if [[ ! -s $program/call.cpp ]]; then
  echo "No C++ program under \"## Call a slot\" in $readme" >&2
  exit 1
fi

"$cmake" --install "$build" --prefix "$prefix"
cd "$prefix"
diff <(find . -type f | sort) - <<'END'
./include/uint16_rgba/uint16_rgba.hpp
./lib/libuint16_rgba.so
END
"$compiler" -std=c++17 -Wall -Wextra -Werror -fsyntax-only -I include -x c++ - \
  <<<'#include <uint16_rgba/uint16_rgba.hpp>'
"$compiler" -std=c++17 -Wall -Wextra -Werror -I include "$program/call.cpp" -o "$program/call" -ldl
LD_LIBRARY_PATH=$prefix/lib "$program/call"
