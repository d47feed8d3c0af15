#!/usr/bin/env bash
# scripts/check-layers.sh on copies of src/ with one include added: each upward
# include (or Qt outside the windows) must fail the check and be named in its
# output; the copy as it is must pass.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$root/src" "$scratch/clean"
bash "$root/scripts/check-layers.sh" "$scratch/clean" >/dev/null || { echo "FAIL: the tree as it is fails the check"; exit 1; }

failures=0
# FILE-GETTING-THE-INCLUDE  INCLUDE-LINE
while IFS='|' read -r file include; do
  [ -n "$file" ] || continue
  rm -rf "$scratch/copy"
  cp -r "$scratch/clean" "$scratch/copy"
  mkdir -p "$(dirname "$scratch/copy/$file")"
  printf '%s\n' "$include" >>"$scratch/copy/$file"
  if output=$(bash "$root/scripts/check-layers.sh" "$scratch/copy" 2>&1); then
    echo "FAIL: not caught: $include in $file"; failures=$((failures + 1))
  elif ! grep -qF "$file" <<<"$output"; then
    echo "FAIL: $include in $file caught without naming the file:"; echo "$output"; failures=$((failures + 1))
  fi
done <<'CASES'
platform/files/dos_path.cpp|#include "platform/table/table.h"
platform/files/dos_path.h|#include "platform/index/mdx.h"
platform/text/cp1252.cpp|#include "platform/files/../table/field.h"
platform/text/cp1252.cpp|#include "platform/table/field.h"
platform/index/mdx_reader.cpp|#include "platform/table/dbf_header.h"
platform/index/mdx_reader.cpp|#include "platform/ui/look.h"
platform/table/table.cpp|#include "platform/ui/table_model.h"
platform/ui/look.cpp|#include "platform/index/mdx.h"
platform/error.cpp|#include "platform/files/file_error.h"
platform/table/table.cpp|#include "data/working_copy.h"
data/working_copy.cpp|#include "export/export_run.h"
export/codes.cpp|#include "import/import_run.h"
import/write_back.cpp|#include "export/export_run.h"
import/write_back.cpp|#include "cli/commands.h"
report/timetables.cpp|#include "import/import_run.h"
export/codes.cpp|#include "report/timetables.h"
fet/demand.cpp|#include "export/export_run.h"
import/import_run.cpp|#include "fet/generator.h"
data/working_copy.cpp|#include <QString>
platform/table/table.cpp|#include <QtCore>
shell/main_shell.cpp|#include "app/export_datos.h"
shell/main_shell.cpp|#include "platform/ui/message_box.h"
shell/main_view.h|#include <QWidget>
export/codes.cpp|#include "shell/main_view.h"
cli/commands.cpp|#include "shell/main_shell.h"
shell/main_shell.cpp|#include "win32/main_window.h"
win32/main_window.cpp|#include "app/export_datos.h"
app/export_datos.cpp|#include "win32/main_window.h"
win32/main_window.cpp|#include <QWidget>
win32/review_dialog.cpp|#include "platform/ui/data_grid.h"
CASES
if [ "$failures" -ne 0 ]; then exit 1; fi
echo "every upward include caught"
