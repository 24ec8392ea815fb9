#!/usr/bin/env bash
# Plots the CSVs that deepdig-sim wrote into a folder: level.png, top.png and dps.png beside them, time
# across and level, top score and DPS up, both axes logarithmic, one line per strategy and seed. Needs gnuplot
# (scripts/install-deps.sh). A second argument writes the pictures into another folder.
#   scripts/plot-sim.sh sim-out [docs/img]
set -euo pipefail

dir="${1:?usage: plot-sim.sh FOLDER-WITH-CSVS [OUTPUT-FOLDER]}"
outdir="${2:-$dir}"
mkdir -p "$outdir"
shopt -s nullglob
csvs=("$dir"/*.csv)
if [ ${#csvs[@]} -eq 0 ]; then
    echo "plot-sim.sh: no CSV files in $dir" >&2
    exit 1
fi

# One plot clause per file, titled by the file name (strategy-seedN). Column 1 is the minute.
plot_clauses() {
    local column="$1" clauses="" f name
    for f in "${csvs[@]}"; do
        name="$(basename "$f" .csv)"
        clauses+="${clauses:+, }'$f' using (\$1/1440.0):(\$$column > 0 ? \$$column : NaN) with lines lw 2 title '$name'"
    done
    printf '%s' "$clauses"
}

gnuplot <<GNUPLOT
set datafile separator ","
set key top left
set xlabel "simulated time"
set grid
set logscale xy
set xtics ("1 min" 1.0/1440, "10 min" 10.0/1440, "1 h" 1.0/24, "6 h" 0.25, "1 d" 1, "3 d" 3, "10 d" 10, "30 d" 30)
set format y "10^{%T}"
set terminal pngcairo size 900,520 font "DejaVu Sans,10"
set output "$outdir/level.png"
set ylabel "level"
set format y "%g"
plot $(plot_clauses 2)
set output "$outdir/top.png"
set ylabel "top score"
plot $(plot_clauses 3)
set output "$outdir/dps.png"
set ylabel "DPS"
set format y "10^{%T}"
plot $(plot_clauses 5)
GNUPLOT
echo "wrote $outdir/level.png, $outdir/top.png and $outdir/dps.png"
