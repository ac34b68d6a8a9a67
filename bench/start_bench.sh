#!/bin/sh
# Start-up of `brimly sim` on the 14-tube level 254: the time from the start of the process to
# its first answer ("state"), the whole run (state, then quit), and the peak memory (the
# process's largest resident set), each over RUNS runs on a fresh data folder.
#   bench/start_bench.sh [BUILD_DIR] [RUNS]
set -eu
build=${1:-build/release}
runs=${2:-5}
brimly="$build/src/app/brimly"
[ -x "$brimly" ] || { echo "start_bench: no $brimly (build the release preset)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

one() {  # DATA_DIR: "first-answer-ms whole-run-ms peak-kb"
    python3 - "$brimly" "$1" <<'PY'
import resource, subprocess, sys, time
brimly, data = sys.argv[1], sys.argv[2]
t0 = time.perf_counter()
p = subprocess.Popen([brimly, "sim", "--level", "253", "--data-dir", data], stdin=subprocess.PIPE,
                     stdout=subprocess.PIPE, text=True)
p.stdin.write("state\n"); p.stdin.flush()
p.stdout.readline()
t1 = time.perf_counter()
p.stdin.write("quit\n"); p.stdin.close()
p.stdout.read(); p.wait()
t2 = time.perf_counter()
print(f"{(t1 - t0) * 1000:.0f} {(t2 - t0) * 1000:.0f} {resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss}")
PY
}

printf 'brimly sim, level 254:'
for i in $(seq "$runs"); do
    rm -rf "$work/data" && mkdir -p "$work/data"
    printf ' %s;' "$(one "$work/data" | awk '{printf "%s/%s ms %.1f MB", $1, $2, $3 / 1024}')"
done
echo
