#!/usr/bin/env bash
# The platform's layers by their includes, beside what the linker checks:
# the core (kernel, window core, GDI and the API at the top) includes neither
# backend nor the test hooks, and the desktop backend reaches the core only
# through platform/core/backend_seam.h.
set -u
platform=$1
status=0
includes() { grep -rnE '^#include "platform/' "$@" 2>/dev/null; }

core_breaks=$(includes "$platform"/*.h "$platform"/*.cpp "$platform"/core "$platform"/gdi "$platform"/kernel |
  grep -E '"platform/(fltk|headless)/|"platform/testing\.h"' | grep -v '^[^:]*/testing\.h:')
if [ -n "$core_breaks" ]; then
  echo "FAIL: the core includes a backend or the test hooks:"
  echo "$core_breaks"
  status=1
fi
fltk_breaks=$(includes "$platform"/fltk | grep -E '"platform/(core|gdi|kernel|headless)/|"platform/testing\.h"' |
  grep -v '"platform/core/backend_seam\.h"')
if [ -n "$fltk_breaks" ]; then
  echo "FAIL: the desktop backend reaches past the backend seam:"
  echo "$fltk_breaks"
  status=1
fi
[ $status -eq 0 ] && echo "platform layers hold"
exit $status
