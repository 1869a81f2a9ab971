#!/usr/bin/env bash
# Installs what is needed, builds the client and its demo data, and runs the demo: the local
# game server on 127.0.0.1 with the demo's replies, and the headless client driven by the demo
# script through start-up, the login screen, the server list and the login. At the end it
# prints the scene tree, the requests the client sent and the requests the server saw.
#
#     bash scripts/run.sh [--manual-clock] [SCRIPT]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target wzclient wz_gameserver_main demo_data

clock=()
if [ "${1:-}" = "--manual-clock" ]; then
  clock=(--manual-clock)
  shift
fi
script=${1:-tools/demo/demo.script}
demo="$build/demo"
run="$demo/run"
rm -rf "$run"
mkdir -p "$run"

# The server picks a free port and says which; the client's gate is wherever it listens.
"$build/tools/gameserver/wz_gameserver" --scenario tools/demo/scenario --port 0 --log "$run/server.log" \
  >"$run/server.out" 2>"$run/server.err" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  grep -q '^listening on ' "$run/server.out" 2>/dev/null && break
  kill -0 "$server" 2>/dev/null || { cat "$run/server.err" >&2; exit 1; }
  sleep 0.1
done
address=$(sed -n 's/^listening on \(.*\)$/\1/p' "$run/server.out")
[ -n "$address" ] || { echo "run.sh: the demo server did not start" >&2; exit 1; }

status=0
WZ_SERVER_GATE_HOST="${address%:*}" WZ_SERVER_GATE_PORT="${address##*:}" \
  "$build/Classes/wzclient" --resources "$demo/Resources" --writable "$run/writable" \
  --settings "$demo/demo.ini" --script "$script" "${clock[@]}" 2>"$run/client.log" || status=$?

echo "--- the client's account"
grep '^login: ' "$run/client.log" || echo "(no login)"
echo "--- requests the server saw"
cat "$run/server.log"
echo "---"
echo "(client log: $run/client.log)"
exit "$status"
