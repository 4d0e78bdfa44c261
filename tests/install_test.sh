#!/usr/bin/env bash
# Installs into an empty folder: just the module and its header arrive, and the header compiles alone.
# Then the README's "Call a slot" program, built against the header for the platform that FLAGS
# select, finds the module through LD_LIBRARY_PATH and exits with 0, run by EMULATOR if one is given.
# Where FLAGS ask for SSE2, the program without it must not compile.
set -euo pipefail
cmake=$1 build=$2 compiler=$3 readme=$4 emulator=$5 flags=("${@:6}")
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
compile() {
  "$compiler" -std=c++17 -Wall -Wextra -Werror "$@" -I include "$program/call.cpp" \
    -o "$program/call" -ldl
}
"$compiler" -std=c++17 -Wall -Wextra -Werror "${flags[@]}" -fsyntax-only -I include -x c++ - \
  <<<'#include <uint16_rgba/uint16_rgba.hpp>'
compile "${flags[@]}"
LD_LIBRARY_PATH=$prefix/lib ${emulator:+"$emulator"} "$program/call"

without_sse2=()
for flag in "${flags[@]}"; do [[ $flag == -msse2 ]] || without_sse2+=("$flag"); done
if ((${#without_sse2[@]} < ${#flags[@]})); then
  if compile "${without_sse2[@]}" 2>"$program/errors"; then
    echo "Compiled without SSE2: ${without_sse2[*]}" >&2
    exit 1
  fi
  grep 'error: "uint16_rgba.hpp needs SSE2.*compile with -msse2"' "$program/errors"
fi
