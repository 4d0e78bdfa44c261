#!/usr/bin/env bash
# The general loops serve every group inline: in the built module they call nothing but memset, and
# jump nowhere outside themselves.
set -euo pipefail
module=$1

objdump -d -C --no-show-raw-insn "$module" | awk '
  /^[0-9a-f]+ <.*>:$/ {
    name = substr($0, index($0, "<") + 1)
    name = substr(name, 1, length(name) - 2)
    inside = name ~ /^void uint16_rgba::[a-z0-9]+::general_loop</
    loops += inside
    next
  }
  !inside || !/\t(call|j[a-z]+) / { next }
  {
    target = $0
    sub(/^[^<]*</, "", target)
    sub(/(\+0x[0-9a-f]+)?>$/, "", target)
    if (/\tcall/ ? target != "memset@plt" : target != name) {
      print "in " name ":\n" $0
      found = 1
    }
  }
  END {
    if (loops == 0) print "no general loop in the module"
    exit found || loops == 0
  }'
