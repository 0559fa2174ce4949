#!/usr/bin/env bash
# Whole-run workload: the deck beside this script (10 solar zenith angles,
# 9 scan angles, 7 azimuths, 3 albedos) over the 50 wavelengths 3100.0 to
# 3124.5 Angstrom of examples/coe.dat, in flat geometry and with the default
# spherical switches. Prints the median wall time of a whole run (start-up
# and result files included) per wavelength and solar zenith angle, and the
# median processor time (user + system) of a run, steadier than the wall time
# on a machine shared with other work.
#
#   bench/workload/run.sh [-n RUNS] PROGRAM [BASELINE]
#
# With a second program the runs of the two alternate (so that the noise of a
# shared machine falls on both alike), every file each run writes, standard
# output included, is compared byte for byte with the baseline's, and the
# ratio of the medians is printed. Exits 1 when any file differs.
set -euo pipefail

runs=9
if [ "${1:-}" = "-n" ]; then runs=$2; shift 2; fi
[ $# -ge 1 ] || { echo "usage: $0 [-n RUNS] PROGRAM [BASELINE]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
coe=$here/../../examples/coe.dat
progs=("$(realpath "$1")")
[ $# -ge 2 ] && progs+=("$(realpath "$2")")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run directory per program and geometry
for p in "${!progs[@]}"; do
  for g in flat sph; do
    d=$work/$p-$g
    mkdir -p "$d"
    cp "$here/PROF" "$coe" "$d/"
    [ $g = flat ] && printf 'lsphout = F\nipsudo = 0\n' > "$d/ENV"
  done
done

# Wall and processor time in microseconds of one run in directory $2 of
# program $1, as "wall cpu"
time_run() {
  local t0 t1
  t0=$(date +%s%N)
  (cd "$2" && /usr/bin/time -f '%U %S' -o cpu.txt "$1" > stdout.txt)
  t1=$(date +%s%N)
  echo "$(( (t1 - t0) / 1000 )) $(awk '{printf "%d", ($1 + $2) * 1e6}' "$2/cpu.txt")"
  rm "$2/cpu.txt"
}

median() { sort -n | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

declare -A times cpus
status=0
for ((r = 1; r <= runs; ++r)); do
  for g in flat sph; do
    for p in "${!progs[@]}"; do
      read -r wall cpu < <(time_run "${progs[$p]}" "$work/$p-$g")
      times[$p-$g]+="$wall "
      cpus[$p-$g]+="$cpu "
      # Compare this run's files with the baseline's
      if [ "$p" -gt 0 ]; then
        for f in "$work/0-$g"/*; do
          if ! cmp -s "$f" "$work/$p-$g/$(basename "$f")"; then
            echo "DIFFERS: $g $(basename "$f")" >&2
            status=1
          fi
        done
      fi
    done
  done
done

# Cases: one row of the flux table per wavelength and solar zenith angle
cases=$(( $(wc -l < "$work/0-flat/fluxout.asc") - 31 ))
echo "workload: $cases wavelength x solar zenith angle cases, $runs runs each, medians per case"
for p in "${!progs[@]}"; do echo "[$p] ${progs[$p]}"; done
for g in flat sph; do
  line="$g:"
  for p in "${!progs[@]}"; do
    us=$(printf '%s\n' ${times[$p-$g]} | median)
    m[$p]=$(awk -v us="$us" -v n="$cases" 'BEGIN {printf "%.3f", us / 1000 / n}')
    us=$(printf '%s\n' ${cpus[$p-$g]} | median)
    c[$p]=$(awk -v us="$us" -v n="$cases" 'BEGIN {printf "%.3f", us / 1000 / n}')
    line+="  [$p] wall ${m[$p]} ms, cpu ${c[$p]} ms"
  done
  if [ ${#progs[@]} -ge 2 ]; then
    line+="  ratio [1]/[0]: wall $(awk -v a="${m[1]}" -v b="${m[0]}" 'BEGIN {printf "%.2f", a / b}')"
    line+=", cpu $(awk -v a="${c[1]}" -v b="${c[0]}" 'BEGIN {printf "%.2f", a / b}')"
  fi
  echo "$line"
done
[ $status -eq 0 ] && [ ${#progs[@]} -ge 2 ] && echo "all files byte-identical"
exit $status
