#!/usr/bin/env bash
# Plots the CSVs that deepdig-sim wrote into a folder: level.png and dps.png beside them, time in days across,
# level and DPS on a log axis up, one line per strategy and seed. Needs gnuplot (scripts/install-deps.sh).
#   scripts/plot-sim.sh sim-out
set -euo pipefail

dir="${1:?usage: plot-sim.sh FOLDER-WITH-CSVS}"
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
set xlabel "simulated days"
set grid
set logscale y
set terminal pngcairo size 1200,700 font "DejaVu Sans,11"
set output "$dir/level.png"
set ylabel "level"
plot $(plot_clauses 2)
set output "$dir/dps.png"
set ylabel "DPS"
plot $(plot_clauses 5)
GNUPLOT
echo "wrote $dir/level.png and $dir/dps.png"
