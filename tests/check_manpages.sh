#!/bin/sh
# Renders every manual page in the folder given with groff, as man does, and fails when groff
# says anything: a warning, an error, or a line it had to break badly.
status=0
for page in "$1"/*.[1-9]; do
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
  if [ -n "$warnings" ]; then
    echo "$page: $warnings"
    status=1
  fi
  [ -s "$page" ] || { echo "$page: empty"; status=1; }
done
exit $status
