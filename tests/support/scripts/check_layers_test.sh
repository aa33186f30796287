#!/bin/sh
# scripts/check-layers on a small tree: the allowed includes pass; an include of the game from the
# runtime and one of gameplay from core, written relative to the file, fail and are named by file and line.
set -u
script_under_test="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src/platform/core" "$work/src/core/prefs" "$work/src/gameplay" "$work/src/ui"
printf '#include "platform/core/Node.h"\n#include "Object.h"\n' > "$work/src/platform/core/Node.h"
touch "$work/src/platform/core/Object.h" "$work/src/gameplay/Level.h"
printf '#include <vector>\n#include "platform/core/Node.h"\n' > "$work/src/core/prefs/Prefs.cpp"
printf '#include "core/prefs/Prefs.h"\n#include "platform/core/Node.h"\n' > "$work/src/ui/Hud.cpp"

"$script_under_test" "$work" > "$work/out" 2>&1 || { echo "FAIL: a tree within the layers was refused"; cat "$work/out"; exit 1; }

printf '#include "ui/Hud.h"\n' >> "$work/src/platform/core/Node.h"
printf '  #  include "../../gameplay/Level.h"\n' >> "$work/src/core/prefs/Prefs.cpp"
if "$script_under_test" "$work" > "$work/out" 2>&1; then
  echo "FAIL: includes against the layers passed"; cat "$work/out"; exit 1
fi
grep -q '^src/platform/core/Node.h:3: #include "ui/Hud.h"' "$work/out" || { echo "FAIL: runtime breach not named"; cat "$work/out"; exit 1; }
grep -q '^src/core/prefs/Prefs.cpp:3: #include "../../gameplay/Level.h"' "$work/out" || { echo "FAIL: core breach not named"; cat "$work/out"; exit 1; }
[ "$(grep -c '^src/' "$work/out")" -eq 2 ] || { echo "FAIL: more than the two breaches named"; cat "$work/out"; exit 1; }
echo "ok"
