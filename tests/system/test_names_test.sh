#!/usr/bin/env bash
# Fails on a test name that ctest -R cannot pick reliably: one with blanks,
# printed values or other odd characters, or a parameterised case known only
# by its number (give its INSTANTIATE_TEST_SUITE_P a name generator).
# Usage: test_names_test.sh CTEST BUILD_DIR
set -euo pipefail
names=$("$1" --test-dir "$2" -N | sed -n 's/^ *Test *#[0-9]*: //p')
count=$(printf '%s\n' "$names" | grep -c .)
[ "$count" -gt 0 ] || { echo "no tests listed in $2"; exit 1; }
bad=$(printf '%s\n' "$names" | grep -Ev '^[A-Za-z0-9_./]+$' || true)
numbered=$(printf '%s\n' "$names" | grep -E '/[0-9]+$' || true)
twice=$(printf '%s\n' "$names" | sort | uniq -d)
status=0
[ -z "$bad" ] || { printf 'names with other characters than letters, digits, _ . /:\n%s\n' "$bad"; status=1; }
[ -z "$numbered" ] || { printf 'parameterised cases known only by their number:\n%s\n' "$numbered"; status=1; }
[ -z "$twice" ] || { printf 'names given twice:\n%s\n' "$twice"; status=1; }
[ "$status" -ne 0 ] || echo "$count test names, all readable"
exit "$status"
