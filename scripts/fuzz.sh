#!/usr/bin/env bash
# Builds the libFuzzer targets (clang++, address and undefined sanitizers) and runs each for a while on
# a seed corpus taken from data/ and fuzz/corpus/ (broken data the game must refuse).
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
# Targets: fuzz_json fuzz_tables fuzz_scene fuzz_scene_run fuzz_save (all by default, side by side). Inputs that
# crash land in build/fuzz/findings/<target>/; the growing corpus stays in build/fuzz/corpus/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-300}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_json fuzz_tables fuzz_scene fuzz_scene_run fuzz_save)

bash scripts/setup.sh --no-build --preset fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${TS_JOBS:-$(nproc)}" --target talent-studio "${targets[@]}"
out=build/fuzz

seed() {
    local dir="$out/corpus/$1"
    mkdir -p "$dir"
    case "$1" in
    fuzz_tables | fuzz_json)
        find data/Resources data/Settings -name '*.json' -exec cp {} "$dir/" \;
        cp fuzz/corpus/fuzz_tables/* "$dir/"
        ;;
    fuzz_scene | fuzz_scene_run) cp data/Scenes/*.json fuzz/corpus/fuzz_scene/* "$dir/" ;;
    fuzz_save)
        # A real save, as a short headless run writes it, and an empty one.
        local tmp
        tmp="$(mktemp -d)"
        printf '10 key 2\n20 key 3\n30 pause\n31 resume\n' >"$tmp/input.txt"
        "$out/app/talent-studio" --headless --frames 40 --save "$tmp/save.db" --log "$tmp/log.txt" \
            --input "$tmp/input.txt" >/dev/null 2>&1 || true
        [ -f "$tmp/save.db" ] && cp "$tmp/save.db" "$dir/game-save.db"
        : >"$dir/empty"
        rm -rf "$tmp"
        ;;
    esac
}

pids=()
for t in "${targets[@]}"; do
    seed "$t"
    mkdir -p "$out/findings/$t"
    dict=()
    [ "$t" != fuzz_save ] && dict=(-dict=fuzz/json.dict)
    # The studio scene is a few hundred kilobytes; it must fit whole to be a seed worth mutating.
    max_len=65536
    case "$t" in fuzz_scene*) max_len=1048576 ;; esac
    "$out/fuzz/$t" "$out/corpus/$t" "${dict[@]}" -max_total_time="$seconds" -max_len="$max_len" -timeout=30 \
        -rss_limit_mb=4096 -artifact_prefix="$out/findings/$t/" -print_final_stats=1 \
        >"$out/findings/$t.log" 2>&1 &
    pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
        echo "${targets[$i]}: clean for ${seconds} s ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$out/findings/${targets[$i]}.log" | grep -o '[0-9]*$') runs)"
    else
        echo "${targets[$i]}: FOUND A FAULT, see $out/findings/${targets[$i]}.log and $out/findings/${targets[$i]}/"
        status=1
    fi
done
exit $status
