#!/usr/bin/env bash
# The web page optimizer against html-minifier-terser on the same generated pages: time and
# output size of each, in one thread or process and in eight. The peer is installed from npm
# into build/bench-peers/ on first use, unless HTML_MINIFIER names one.
#   bench/web-page-optimizer.sh [pages (1000)]
set -euo pipefail
cd "$(dirname "$0")/.."
pages=${1:-1000}

cmake --build build --target bench_web_page_optimizer >/dev/null
bench=build/bench/bench_web_page_optimizer
# HTML_MINIFIER names an html-minifier-terser installed elsewhere.
minifier=${HTML_MINIFIER:-}
if [ -z "$minifier" ]; then
  peer=build/bench-peers/html-minifier-terser
  if [ ! -x "$peer/node_modules/.bin/html-minifier-terser" ]; then
    mkdir -p "$peer"
    npm install --prefix "$peer" --no-audit --no-fund --silent html-minifier-terser@7.2.0
  fi
  minifier=$peer/node_modules/.bin/html-minifier-terser
fi
terser() {
  "$minifier" --collapse-whitespace --remove-comments --file-ext html --input-dir "$1" \
    --output-dir "$2"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" generate "$work/in" "$pages"
size() { find "$1" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }'; }
# Eight slices of the same pages (hard links) for eight peer processes.
for i in 0 1 2 3 4 5 6 7; do
  mkdir "$work/slice$i"
  find "$work/in" -name '*.html' | sort | awk -v i=$i 'NR % 8 == i' | xargs ln -t "$work/slice$i"
done
echo "input: $pages pages, $(size "$work/in") bytes"
TIMEFORMAT='wall %R s, user %U s, system %S s'

for threads in 1 8; do
  echo "== optimizer, $threads thread(s)"
  time "$bench" optimize "$work/in" "$work/ours$threads" "$threads"
done

echo "== html-minifier-terser, one process"
time terser "$work/in" "$work/peer1"
echo "output $(size "$work/peer1") bytes"

echo "== html-minifier-terser, eight processes"
time {
  for i in 0 1 2 3 4 5 6 7; do terser "$work/slice$i" "$work/peer8/slice$i" & done
  wait
}
echo "output $(size "$work/peer8") bytes"
