#!/usr/bin/env bash
# Folders are floors: a file includes only its own folder and the floors below it, and no
# two folders include each other. Prints every folder-to-folder include with its count and
# exits non-zero on a breach; a file of the data library that includes a window's file is a
# breach too. Tests are not part of the floors.
set -euo pipefail
cd "$(dirname "$0")/.."

# Folder and floor. Folders of one floor number (catalogues and norms, app and transfer)
# stand side by side; catalogues and norms never include each other.
floors='db 1
widgets 2
components 3
catalogues 3.1
norms 3.1
analysis 3.2
recipes 3.3
engine 4
reports 5
results 6
app 7
transfer 7
tools 8'
separate='catalogues norms'

folders=$(awk '{ print $1 }' <<<"$floors")

# Every top-level folder with sources needs a floor.
status=0
for dir in */; do
    dir=${dir%/}
    case $dir in build* | tests) continue ;; esac
    if ! grep -qx "$dir" <<<"$folders" \
        && [ -n "$(find "$dir" -maxdepth 2 \( -name '*.cpp' -o -name '*.h' \) -print -quit)" ]; then
        echo "folder $dir has no floor: add it to tools/check-floors.sh and README's Layout" >&2
        status=1
    fi
done

files=()
for dir in $folders; do
    [ -d "$dir" ] || continue
    while IFS= read -r file; do files+=("$file"); done < <(find "$dir" \( -name '*.cpp' -o -name '*.h' \) | sort)
done
[ ${#files[@]} -gt 0 ] || exit "$status"

grep -H -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/' -- "${files[@]}" \
    | awk -v floors="$floors" -v separate="$separate" '
        BEGIN {
            n = split(floors, lines, "\n")
            for (i = 1; i <= n; i++) { split(lines[i], f, " "); floor[f[1]] = f[2] + 0 }
            split(separate, apart, " ")
        }
        {
            split($0, at, ":")
            from = at[1]; sub(/\/.*/, "", from)
            target = $0; sub(/^[^"]*"/, "", target); sub(/\/.*/, "", target)
            if (from == target) next
            pair = from " -> " target
            count[pair]++
            if (!(pair in first)) first[pair] = at[1]
        }
        END {
            bad = 0
            for (pair in count) {
                split(pair, p, " -> ")
                printf "%-11s -> %-11s %4d\n", p[1], p[2], count[pair] | "sort"
            }
            close("sort")
            for (pair in count) {
                split(pair, p, " -> ")
                from = p[1]; to = p[2]
                if (!(to in floor)) {
                    printf "%s includes %s, which has no floor (%s)\n", from, to, first[pair] > "/dev/stderr"; bad = 1
                } else if (floor[to] > floor[from]) {
                    printf "%s (floor %s) includes %s (floor %s) above it: %s\n", from, floor[from], to, floor[to], first[pair] > "/dev/stderr"; bad = 1
                } else if ((from == apart[1] && to == apart[2]) || (from == apart[2] && to == apart[1])) {
                    printf "%s includes %s: they stand side by side (%s)\n", from, to, first[pair] > "/dev/stderr"; bad = 1
                }
                back = to " -> " from
                if ((back in count) && from < to) {
                    printf "%s and %s include each other (%s, %s)\n", from, to, first[pair], first[back] > "/dev/stderr"; bad = 1
                }
            }
            exit bad
        }' || status=1

# The data library is built without Qt Widgets: a file of it includes no window file (nor a
# Qt Widgets header by its module's path, which the build would not catch).
window_folders=$(sed -n 's/^folders //p' tools/window-files.txt)
window_names=$(sed -n 's/^names //p' tools/window-files.txt)
is_window() { # path of a file, relative to the top
    local folder=${1%%/*} base
    base=$(basename "$1"); base=${base%.*}
    grep -qw -- "$folder" <<<"$window_folders" || grep -qE -- "$window_names" <<<"$base"
}
for file in "${files[@]}"; do
    [[ $file == tools/* ]] && continue # the tools link whichever library they need
    is_window "$file" && continue
    while IFS= read -r included; do
        if [[ $included == QtWidgets/* || $included == QtPrintSupport/* ]] || { [[ $included == */* ]] && is_window "$included"; }; then
            echo "$file belongs to the data library but includes $included, a window's (tools/window-files.txt)" >&2
            status=1
        fi
    done < <(sed -n -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]+)[">].*/\1/p' "$file")
done
exit "$status"
