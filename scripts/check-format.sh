#!/usr/bin/env bash
# Fails, listing the files, when a C++ source the repository tracks differs from what clang-format (the
# repository's .clang-format) makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
unformatted=()
while IFS= read -r -d '' file; do
    if ! clang-format --dry-run -Werror "$file" >/dev/null 2>&1; then
        unformatted+=("$file")
    fi
done < <(git ls-files -z -- '*.h' '*.cpp')
if ((${#unformatted[@]} > 0)); then
    printf 'Not formatted as .clang-format asks (clang-format -i FILE):\n' >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
