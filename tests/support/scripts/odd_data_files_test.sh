#!/bin/sh
# The game on a data folder where its own files are FIFOs, and then where its schedule is a
# folder: each run starts, plays and quits with exit 0 without waiting on any of them, and names
# each file it refused.
set -u
game="$1"
data="$2"
run() {
  DBUS_SESSION_BUS_ADDRESS="unix:path=$data/no-bus" timeout 120 "$game" --headless --seconds 3 --data-dir "$data" \
    --time-service http://127.0.0.1:9 > /dev/null 2> "$data.err"
  code=$?
  if [ $code -ne 0 ]; then
    echo "the game ended with $code"; cat "$data.err"; exit 1
  fi
}
named() {
  grep -q "$1" "$data.err" || { echo "$1 is not named"; cat "$data.err"; exit 1; }
}

rm -rf "$data" && mkdir -p "$data/analytics"
for f in notifications.json notification-permission.json analytics/second.jsonl analytics/remote-config.json; do
  mkfifo "$data/$f"
done
run
for f in notifications.json notification-permission.json second.jsonl remote-config.json; do named "$f"; done

rm -rf "$data" && mkdir -p "$data/notifications.json/inside"
run
named "notifications.json: a folder, not a regular file"
test -d "$data"/notifications.json.unreadable-*/inside || { echo "the folder was not set aside"; exit 1; }
