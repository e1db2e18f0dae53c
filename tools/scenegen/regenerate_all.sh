#!/bin/sh
# Runs every scene generator (games/*/scene/make_*.py, then shell/views/scene/make_*.py) and
# writes their JSON into assets/. The games go first: the overlays take Goalbrawl's cup when
# its material exists.
#
#   tools/scenegen/regenerate_all.sh          rewrite the files in assets/
#   tools/scenegen/regenerate_all.sh --check  write into a scratch folder and compare with
#                                             assets/; exits 1 when a file differs
set -eu
repo=$(cd "$(dirname "$0")/../.." && pwd)
scripts=$(ls "$repo"/games/*/scene/make_*.py "$repo"/shell/views/scene/make_*.py)

if [ "${1:-}" != "--check" ]; then
    for s in $scripts; do
        echo "${s#$repo/}"
        python3 "$s" "$repo/assets" >/dev/null
    done
    exit 0
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for s in $scripts; do
    python3 "$s" "$out" >/dev/null
done
status=0
count=0
for f in $(cd "$out" && find . -type f | sort); do
    count=$((count + 1))
    if ! cmp -s "$out/$f" "$repo/assets/$f"; then
        echo "differs: assets/${f#./}"
        status=1
    fi
done
echo "$count generated files compared"
exit $status
