#!/usr/bin/env bash
# Installs what building and running needs, if missing, builds Bitpaint (the
# editor, bitpaint-export beside it and everything else `cmake --install build`
# installs) and starts it in its run folder (build/run), which holds the
# program and its data files. Sheets you save land there too. Arguments go to
# the program (scripts/run.sh HERO.PCX --size 24x24 --count 10, --skip-intro,
# --palette FILE); file names are taken from the folder run.sh is called in.
set -euo pipefail
caller=$PWD

# A file name as the program in build/run must be given it.
from_caller() {
  case $1 in
    /* | '') printf '%s' "$1" ;;
    *) printf '%s' "$caller/$1" ;;
  esac
}

# The sheet and the palette's file anchored to the caller's folder; the
# values of --size and --count and the other options as they are.
arguments=()
next=""
options_ended=no
for argument in "$@"; do
  if [ "$next" = path ]; then
    argument=$(from_caller "$argument")
  elif [ "$next" = value ]; then
    :
  elif [ "$options_ended" = yes ]; then
    argument=$(from_caller "$argument")
  else
    case $argument in
      --) options_ended=yes ;;
      --palette) next=path; arguments+=("$argument"); continue ;;
      --palette=*) argument=--palette=$(from_caller "${argument#--palette=}") ;;
      --size | --count) next=value; arguments+=("$argument"); continue ;;
      -?*) ;;
      *) argument=$(from_caller "$argument") ;;
    esac
  fi
  next=""
  arguments+=("$argument")
done

cd "$(dirname "$0")/.."
scripts/install-deps.sh run
scripts/configure.sh
ninja -C build installed
cd build/run
exec ./bitpaint "${arguments[@]+"${arguments[@]}"}"
