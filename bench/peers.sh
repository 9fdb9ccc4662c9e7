#!/usr/bin/env bash
# KINKIT against LifeLines on one generated tree of 32,000 persons: the
# import, the descendant list (task 2) against desc-tree.ll and the relatives
# list (task 3) against relation.ll, each with its time and peak memory and
# KINKIT's share of both (targets: at most 0.1 of the time, 1.0 of the
# memory). LifeLines is only run, to compare.
#
#   bench/peers.sh BUILD   BUILD holds kinkit, kinkit-import and import_bench
#
# The LifeLines database takes minutes to build, so it is kept in
# BUILD/peers and built again only when the generated tree changes
# (KINKIT_PEERS_FRESH=1 builds it again anyway).
set -euo pipefail

build=$(cd "${1:?usage: peers.sh BUILD}" && pwd)
persons=32000
runs=3
sock=kinkit-peers-$$

stop() { echo "bench-peers: $*; no comparison made"; exit 0; }
command -v llines >/dev/null && command -v llexec >/dev/null ||
  stop "LifeLines is not installed (Debian package lifelines)"
report() {
  local f
  for f in /usr/share/lifelines/"$1" $(dpkg -L lifelines lifelines-reports 2>/dev/null | grep "/$1\$"); do
    [ -f "$f" ] && { echo "$f"; return; }
  done
}
desctree=$(report desc-tree.ll)
relation=$(report relation.ll)
[ -n "$desctree" ] && [ -n "$relation" ] ||
  stop "the LifeLines reports desc-tree.ll and relation.ll are missing (package lifelines-reports)"
command -v tmux >/dev/null || stop "tmux is missing (it types the import into llines)"
[ -x /usr/bin/time ] || stop "/usr/bin/time is missing (Debian package time)"
for p in kinkit kinkit-import import_bench; do
  [ -x "$build/$p" ] || { echo "bench-peers: $build/$p is missing" >&2; exit 1; }
done

dir=$build/peers
mkdir -p "$dir"
export HOME=$dir   # LifeLines' settings and its lock stay in here
export KINKIT_NOPAUSE=1
cd "$dir"
"$build/import_bench" --gedcom "$persons" tree.ged
sum=$(sha256sum tree.ged | cut -c1-64)

# Runs a command `runs` times with standard input from $1 and output to
# /dev/null; sets secs (best wall time) and kb (largest peak resident).
measure() {
  local in=$1 t0 t1 k
  shift
  secs=1e9 kb=0
  for ((i = 0; i < runs; i++)); do
    t0=$EPOCHREALTIME
    /usr/bin/time -o mem.txt -f %M "$@" <"$in" >/dev/null 2>&1
    t1=$EPOCHREALTIME
    k=$(tail -n 1 mem.txt)
    secs=$(awk -v a="$t0" -v b="$t1" -v s="$secs" 'BEGIN { t = b - a; print (t < s ? t : s) }')
    if ((k > kb)); then kb=$k; fi
  done
}

# Waits up to $2 seconds for the text $1 on llines' screen.
screen() { tmux -L "$sock" capture-pane -p 2>/dev/null || true; }
waitfor() {
  for ((w = 0; w < $2 * 10; w++)); do
    screen | grep -q "$1" && return 0
    sleep 0.1
  done
  echo "bench-peers: llines did not show \"$1\"; its screen:" >&2
  screen >&2
  tmux -L "$sock" kill-server 2>/dev/null || true
  exit 1
}

# The LifeLines database: made and read in at llines' menus, typed through tmux.
if [ "${KINKIT_PEERS_FRESH:-}" = 1 ] || [ "$(cat lldb.sum 2>/dev/null)" != "$sum" ]; then
  rm -rf lldb lldb.sum llimport.txt
  echo "reading the tree into LifeLines (a few minutes)..."
  tmux -L "$sock" new-session -d -x 100 -y 30 -c "$dir" \
    "HOME='$dir' /usr/bin/time -o llimport.mem -f %M llines lldb"
  waitfor "create a database" 20
  tmux -L "$sock" send-keys y
  waitfor "Main Menu" 20
  tmux -L "$sock" send-keys u
  waitfor "Read in data from a GEDCOM" 20
  tmux -L "$sock" send-keys r
  waitfor "name of the GEDCOM file" 20
  tmux -L "$sock" send-keys "$dir/tree.ged" Enter
  waitfor "Strike any key" 1800
  lltime=$(screen | sed -n 's/.*Import time \([0-9ms]*\).*/\1/p' | head -n 1)
  tmux -L "$sock" send-keys x
  waitfor "Main Menu" 20
  tmux -L "$sock" send-keys q
  for ((w = 0; w < 100; w++)); do tmux -L "$sock" has-session 2>/dev/null || break; sleep 0.1; done
  tmux -L "$sock" kill-server 2>/dev/null || true
  echo "$lltime $(tail -n 1 llimport.mem)" >llimport.txt
  echo "$sum" >lldb.sum
fi
read -r lltime llkb <llimport.txt

# KINKIT's database of the same tree.
rm -rf kk
t0=$EPOCHREALTIME
/usr/bin/time -o mem.txt -f %M "$build/kinkit-import" tree.ged kk >/dev/null
t1=$EPOCHREALTIME
kkimp=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", b - a }')
kkimpkb=$(tail -n 1 mem.txt)
echo "import of $persons persons: LifeLines $lltime (its own count), $((llkb / 1024)) MB;" \
  "kinkit-import $kkimp s, $((kkimpkb / 1024)) MB"

# Prints one comparison: what, KINKIT's secs and kb, LifeLines' secs and kb;
# with a sixth argument, a comparison of unlike outputs, shown without the
# targets.
compare() {
  awk -v w="$1" -v ks="$2" -v kk="$3" -v ls="$4" -v lk="$5" -v ref="${6:-}" 'BEGIN {
    rt = ks / ls; rm = kk / lk
    printf "%s: KINKIT %.3f s, %.1f MB; LifeLines %.3f s, %.1f MB: %.3fx the time",
      w, ks, kk / 1024, ls, lk / 1024, rt
    if (ref != "") { printf ", %.2fx the memory (%s)\n", rm, ref; exit }
    printf " (target 0.1: %s), %.2fx the memory (target 1.0: %s)\n",
      rt <= 0.1 ? "met" : "MISSED", rm, rm <= 1.0 ? "met" : "MISSED" }'
}
lines() { wc -l <"$1" | tr -d ' '; }
# LifeLines counts its import as "1m33s" or "45s".
llsecs=$(echo "$lltime" | awk '{ m = 0; s = $0; if (s ~ /m/) { m = s; sub(/m.*/, "", m); sub(/.*m/, "", s) }
                                sub(/s$/, "", s); print m * 60 + s }')
compare "kinkit-import against LifeLines' import" "$kkimp" "$kkimpkb" "$llsecs" "$llkb"

# Task 2 from the first person, all 20 generations (desc-tree.ll's most),
# against desc-tree.ll numbered, without family numbers or stepchildren.
# desc-tree.ll stops at 500 lines; a copy with that bound lifted writes the
# whole tree.
printf '9 3 task2.lst 1\n2 1 20\n0\n' >kk2.in
printf 'I1\n0\n1\n0\n0\n' >ll2.in
sed 's/set(MAXLINES, *500)/set(MAXLINES,100000000)/' "$desctree" >desc-tree-whole.ll
grep -q 'MAXLINES,100000000' desc-tree-whole.ll || echo "(desc-tree.ll's line bound not found: the copy is unchanged)"
cd kk && measure ../kk2.in "$build/kinkit"; cd ..
ks=$secs kk=$kb
echo "task 2 (\"2 1 20\"): $(lines kk/task2.lst) lines, $(($(stat -c %s kk/task2.lst) / 1000000)) MB (notes included)"
# desc-tree.ll prints no notes: task 2 on the same tree without its notes
# writes what it writes.
awk '/^0 / { rec = / NOTE/; sub1 = 0 }
     /^1 / { sub1 = / NOTE/ }
     !rec && !(sub1 && !/^0 /) ' tree.ged >bare.ged
rm -rf kkbare
"$build/kinkit-import" bare.ged kkbare >/dev/null
cd kkbare && measure ../kk2.in "$build/kinkit"; cd ..
bs=$secs bk=$kb
echo "task 2 on the tree without notes: $(lines kkbare/task2.lst) lines, $(($(stat -c %s kkbare/task2.lst) / 1000000)) MB"
measure ll2.in llexec -x "$desctree" lldb -o desc-tree.txt
echo "desc-tree.ll as installed: $(lines desc-tree.txt) lines"
compare "task 2 against desc-tree.ll as installed" "$ks" "$kk" "$secs" "$kb" \
  "not the same output: desc-tree.ll stops at 500 lines, task 2 writes notes"
measure ll2.in llexec -x desc-tree-whole.ll lldb -o desc-tree-whole.txt
echo "desc-tree.ll without its 500-line bound: $(lines desc-tree-whole.txt) lines"
compare "task 2 against desc-tree.ll without its bound" "$ks" "$kk" "$secs" "$kb" \
  "not the same output: task 2 writes the notes, desc-tree.ll none"
compare "task 2 without notes against desc-tree.ll without its bound (the same persons, neither with notes)" \
  "$bs" "$bk" "$secs" "$kb"

# Task 3 from person 20000, 20 generations up and down, against relation.ll
# from the same person: every relative, in English, without the names between.
printf '9 3 task3.lst 1\n3 20000 20 20\n0\n' >kk3.in
printf 'I20000\n3\n1\n0\n' >ll3.in
cd kk && measure ../kk3.in "$build/kinkit"; cd ..
ks=$secs kk=$kb
echo "task 3 (\"3 20000 20 20\"): $(lines kk/task3.lst) lines, $(($(stat -c %s kk/task3.lst) / 1000000)) MB"
runs=1 measure ll3.in llexec -x "$relation" lldb -o relation.txt
echo "relation.ll: $(lines relation.txt) lines (one run: it takes long)"
compare "task 3 against relation.ll" "$ks" "$kk" "$secs" "$kb"
