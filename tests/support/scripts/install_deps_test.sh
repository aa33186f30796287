#!/bin/sh
# scripts/install-deps with every package missing and a sudo that needs a password, run with
# fake id, dpkg-query, sudo and apt-get first on the PATH: at a terminal it goes through sudo (which
# would prompt), without one it refuses with a message and exit 1.
set -u
script_under_test="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cat > "$work/bin/dpkg-query" <<'FAKE'
#!/bin/sh
exit 1
FAKE
cat > "$work/bin/sudo" <<'FAKE'
#!/bin/sh
# -n: a password would be needed, so refuse; -v: the password was typed; else run the command.
case "$1" in
  -n) exit 1 ;;
  -v) echo "sudo -v" >> "$LOG"; exit 0 ;;
  *) echo "sudo $*" >> "$LOG"; exec "$@" ;;
esac
FAKE
# Not root, whoever runs the test.
cat > "$work/bin/id" <<'FAKE'
#!/bin/sh
echo 1000
FAKE
cat > "$work/bin/apt-get" <<'FAKE'
#!/bin/sh
echo "apt-get $*" >> "$LOG"
FAKE
chmod +x "$work/bin/"*
export LOG="$work/log" PATH="$work/bin:$PATH"

# No terminal: refused.
if "$script_under_test" < /dev/null > "$work/out" 2>&1; then
  echo "FAIL: installed without a terminal"; exit 1
fi
grep -q "run this script as root" "$work/out" || { echo "FAIL: no message without a terminal"; cat "$work/out"; exit 1; }
[ ! -e "$LOG" ] || { echo "FAIL: ran something without a terminal"; cat "$LOG"; exit 1; }

# A terminal attached: sudo is asked, then apt-get runs through it.
script -qec "$script_under_test" /dev/null > "$work/out" 2>&1 || { echo "FAIL: exit $? at a terminal"; cat "$work/out"; exit 1; }
grep -q "^sudo -v$" "$LOG" || { echo "FAIL: sudo was not asked for the password"; cat "$LOG"; exit 1; }
grep -q "^sudo apt-get install" "$LOG" || { echo "FAIL: apt-get install did not run through sudo"; cat "$LOG"; exit 1; }
echo "ok"
