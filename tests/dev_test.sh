#!/usr/bin/env bash
# On a Debian machine that lacks the compiler, a user who is neither root nor has sudo is told what to
# install and how, and ./dev stops with 1 instead of failing at sudo.
set -euo pipefail
dev=$1
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
chmod 755 "$bin"
for tool in bash env dirname apt-get; do ln -s "$(command -v "$tool")" "$bin/$tool"; done

as_user=()
((EUID != 0)) || as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
status=0
output=$("${as_user[@]}" env -i PATH="$bin" "$dev" example 2>&1) || status=$?
echo "$output"
((status == 1)) || { echo "exit status $status, not 1" >&2; exit 1; }
grep -q '^  apt-get update && apt-get install clang cmake make libpng-dev$' <<<"$output"
