#!/usr/bin/env bash
# Remakes the list of input sections that src/app/levels/ToolText.ld lays out first in the level
# tool's text: every section holding a function that `brimly-levels solve-stdin` runs (fast and
# shortest, on a 6- and two 13-colour deals, under callgrind), the IFUNC resolvers a static
# program runs at start, and the few start-up functions valgrind does not see run (the vDSO's
# set-up among them: valgrind gives the program none).
# The four solver objects the script names by hand stay first. Rewrites the list in place
# between its begin and end lines; run it after a change of toolchain or a large change of the
# tool, then rebuild and compare the tool's faults (bench/README.md, "Fresh processes").
#   bench/tool_text_order.sh [build/release]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
tool=$build/src/app/brimly-levels
script=$root/src/app/levels/ToolText.ld
command -v valgrind >/dev/null || { echo "error: tool_text_order: needs valgrind" >&2; exit 2; }
[[ -x $tool ]] || { echo "error: tool_text_order: no $tool (build brimly-levels first)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The tool linked again as it is, with a map of where every input section went.
link=$(ninja -C "$build" -t commands src/app/brimly-levels | tail -n 1)
(cd "$build" && eval "${link/-o src\/app\/brimly-levels/-o $work/tool -Wl,-Map=$work/tool.map}")

"$tool" deals --colours 6 --empty 2 --count 1 --seed 1000 > "$work/deal6"
"$tool" deals --colours 13 --empty 2 --count 1 --seed 1000 > "$work/deal13"
"$tool" deals --colours 13 --empty 2 --count 1 --seed 1004 > "$work/deal13b"
for mode in fast shortest; do
    for deal in deal6 deal13 deal13b; do
        valgrind -q --demangle=no --tool=callgrind --callgrind-out-file="$work/cg.$mode.$deal" \
            "$work/tool" solve-stdin --$mode < "$work/$deal" > /dev/null
    done
done
{
    cat "$work"/cg.* | sed -nE "s/^c?fn=\([0-9]+\) (.*)$/\1/p" | sed -E "s/'[0-9]+$//"
    nm "$work/tool" | awk '$2 == "i" {print $3}'
    # __mpn_mul: printing a time of a few microseconds takes it, the slower time under valgrind
    # does not.
    printf '%s\n' _dl_setup_hash _dl_lookup_symbol_x _dl_new_object _dl_non_dynamic_init \
        _dl_important_hwcaps frame_dummy __mpn_mul
} | sort -u > "$work/names"

python3 - "$work/tool.map" "$work/tool" "$work/names" "$script" <<'EOF'
import bisect, re, subprocess, sys
mapfile, binary, names, script = sys.argv[1:]
sections = []  # (address, size, section, file) of every input section in a text output section
pending, in_text = None, False
for line in open(mapfile):
    line = line.rstrip('\n')
    m = re.match(r'^(\.\S+)\s+0x[0-9a-f]+\s+0x[0-9a-f]+', line)
    if m:
        in_text, pending = m.group(1).startswith('.text'), None
        continue
    if not in_text:
        continue
    m = re.match(r'^ (\.text\S*)\s*$', line)
    if m:
        pending = m.group(1)
        continue
    m = re.match(r'^ (\.text\S*)?\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$', line)
    if m and (m.group(1) or pending):
        sections.append((int(m.group(2), 16), int(m.group(3), 16), m.group(1) or pending,
                         m.group(4).strip()))
        pending = None
sections.sort()
starts = [s[0] for s in sections]
where = {}
for line in subprocess.run(['nm', binary], capture_output=True, text=True).stdout.splitlines():
    p = line.split()
    if len(p) == 3 and p[1] in 'tTwWi':
        where.setdefault(p[2], int(p[0], 16))
kept, seen = [], set()
for name in open(names).read().split():
    if name not in where:
        continue
    k = bisect.bisect_right(starts, where[name]) - 1
    if k < 0 or not sections[k][0] <= where[name] < sections[k][0] + sections[k][1]:
        continue
    _, _, section, source = sections[k]
    m = re.match(r'.*/(lib[^/(]+\.a)\(([^)]+)\)$', source)
    pattern = f'*{m.group(1)}:{m.group(2)}' if m else '*' + source.split('/')[-1]
    if re.match(r'\*libbrimly_solver\.a:(Solver|TubeCode|FastSearch|IterativeSearch)\.cpp\.o$',
                pattern) and section == '.text':
        continue  # named by hand, first
    if (pattern, section) not in seen:
        seen.add((pattern, section))
        kept.append((sections[k][0], f'    {pattern}({section})\n'))
kept.sort()
text = open(script).read()
begin = text.index('/* solve-stdin: begin */\n') + len('/* solve-stdin: begin */\n')
end = text.rindex('    /* solve-stdin: end */')
open(script, 'w').write(text[:begin] + ''.join(line for _, line in kept) + text[end:])
print(f'{script}: {len(kept)} sections', file=sys.stderr)
EOF
