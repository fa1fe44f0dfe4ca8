#!/usr/bin/env bash
# The installed programs carry the platform's desktop backend and core, and
# none of its test hooks or its test backend: no symbol of platform::testing,
# no scripted headless Ui.
set -u
status=0
for program in "$@"; do
  symbols=$(nm -C "$program") || { echo "FAIL: cannot read the symbols of $program"; exit 1; }
  [ -n "$symbols" ] || { echo "FAIL: $program has no symbols to check"; exit 1; }
  hooks=$(grep -E 'platform::testing::|orvo_headless_backend|platform::detail::HeadlessUi' <<<"$symbols")
  if [ -n "$hooks" ]; then
    echo "FAIL: $(basename "$program") carries test hooks:"
    head -n 20 <<<"$hooks"
    status=1
  fi
  grep -q 'platform::detail::fltk::StartDesktop' <<<"$symbols" ||
    { echo "FAIL: $(basename "$program") has no desktop backend"; status=1; }
done
[ $status -eq 0 ] && echo "no test hooks in: $*"
exit $status
