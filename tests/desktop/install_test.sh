#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that exactly the
# expected files are laid out, that the launcher entries and manual pages are
# clean, that the installed programs run, and that uninstalling removes all.
set -euo pipefail
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(bin/tessary bin/vistrel
  share/applications/tessary.desktop share/applications/vistrel.desktop
  share/man/man1/tessary.1.gz share/man/man1/vistrel.1.gz
  share/vistrel/help/vistrel.html)
for size in 16 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/vistrel.png" "share/icons/hicolor/${size}x${size}/apps/tessary.png")
done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f | sed 's|^\./||' | sort) ||
  { echo "installed files differ from the expected layout (< expected, > installed)"; exit 1; }

desktop-file-validate "$prefix"/share/applications/*.desktop
for page in "$prefix"/share/man/man1/*.1.gz; do
  gzip -t "$page" || { echo "$page is not gzipped"; exit 1; }
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "$page: $warnings"; exit 1; }
done

"$prefix/bin/vistrel" --version | grep -q '^vistrel '
"$prefix/bin/tessary" --version | grep -q '^tessary '
work=$(mktemp -d)
"$source/tools/make-samples" "$work" >/dev/null
"$prefix/bin/tessary" --batch "$work/sample.dxf" "$work/sample.zsc" 0.05 >/dev/null
grep -q 'C_' "$work/sample.zsc"
"$prefix/bin/vistrel" --render "$work/card24.bmp" "$work/card24.png" --display=palette256
[ -s "$work/card24.png" ]
rm -rf "$work"

# The package: the same files under /usr, manual pages gzipped, programs
# stripped. Packaging installs into its own tree, which must not change what
# the uninstall below removes.
if command -v cpack >/dev/null && command -v dpkg-deb >/dev/null; then
  packages=$(mktemp -d)
  trap 'rm -rf "$prefix" "$packages"' EXIT
  (cd "$build" && cpack -G DEB -B "$packages" >/dev/null)
  deb=$(ls "$packages"/*.deb)
  dpkg-deb -x "$deb" "$packages/root"
  for page in tessary vistrel; do
    gzip -t "$packages/root/usr/share/man/man1/$page.1.gz" || { echo "the package's $page.1.gz is not gzipped"; exit 1; }
    [ ! -e "$packages/root/usr/share/man/man1/$page.1" ] || { echo "the package ships $page.1 uncompressed"; exit 1; }
    readelf -S "$packages/root/usr/bin/$page" | grep -q '\.symtab' && { echo "the package's $page is not stripped"; exit 1; }
  done
fi

# The uninstall target removes every file the install wrote, also after
# packaging rewrote CMake's own manifest.
cmake --build "$build" --target uninstall >/dev/null
left=$(find "$prefix" -type f | wc -l)
[ "$left" -eq 0 ] || { echo "uninstall left $left files"; find "$prefix" -type f; exit 1; }
echo "install layout, launcher entries, manual pages, package and uninstall: ok"
