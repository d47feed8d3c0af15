#!/usr/bin/env bash
# Writes a help2man include file with the help of each of transhorvex's
# commands, as the program prints it, so `man transhorvex` has every option.
# Usage: man-commands.sh TRANSHORVEX OUT.h2m
set -euo pipefail
program=$1 out=$2
{
  echo "[ÓRDENES UNA POR UNA]"
  for command in show stage export import horario; do
    echo ".SS $command"
    echo ".nf"
    # roff: a backslash is written \e, a line starting with a dot or an apostrophe is escaped.
    "$program" help "$command" | sed -e 's/\\/\\e/g' -e "s/^\\([.']\\)/\\\\\\&\\1/"
    echo ".fi"
  done
} >"$out"
