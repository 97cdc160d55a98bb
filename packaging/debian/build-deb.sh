#!/bin/bash
# Builds the Debian package of a Linux build: the build installed into a staging folder with its
# programs stripped (cmake --install --strip; the man pages are installed gzipped), the copyright
# file, the changelog and the lintian overrides added, Depends from dpkg-shlibdeps, Built-Using
# from the static archives the build linked (cmake/static_deps.cmake), and the version from the
# project's one version, which the changelog's first entry must name.
#
#   packaging/debian/build-deb.sh BUILD_DIR [OUT_DIR]   (OUT_DIR: BUILD_DIR by default)
# Prints the package's path.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
out=$(cd "${2:-$build}" && pwd)
umask 022

die() {
  echo "build-deb: $*" >&2
  exit 1
}

version=$(sed -n 's/^#define MAKECOVER_VERSION "\(.*\)"$/\1/p' "$build/generated/makecover_version.h")
[ -n "$version" ] || die "no version in $build/generated/makecover_version.h (configure the build)"
logged=$(sed -n '1s/^makecover (\([^)]*\)).*/\1/p' "$here/changelog")
[ "$logged" = "$version" ] ||
  die "packaging/debian/changelog's first entry is $logged, the project's version $version"
arch=$(dpkg --print-architecture)

stage=$(mktemp -d /tmp/makecover-deb-XXXXXX)
trap 'rm -rf "$stage"' EXIT
pkg=$stage/root
DESTDIR=$pkg cmake --install "$build" --prefix /usr --strip >"$stage/install.log" ||
  die "cmake --install failed: $(cat "$stage/install.log")"
# As dh_strip leaves a program: no compiler notes either.
for program in "$pkg"/usr/bin/*; do
  strip --remove-section=.comment --remove-section=.note "$program"
done
doc=$pkg/usr/share/doc/makecover
install -d "$doc" "$pkg/usr/share/lintian/overrides"
install -m 644 "$here/copyright" "$doc/copyright"
# A native package's changelog is changelog.gz; gzip -n keeps no name or time stamp in it.
gzip -9n <"$here/changelog" >"$doc/changelog.gz"
chmod 644 "$doc/changelog.gz"
install -m 644 "$here/lintian-overrides" "$pkg/usr/share/lintian/overrides/makecover"

# Depends: the shared libraries the programs load (dpkg-shlibdeps reads them from the ELF
# files), and what they read at run time: the fonts, and fontconfig's configuration when
# fontconfig is linked statically.
mkdir -p "$stage/src/debian"
printf 'Source: makecover\n\nPackage: makecover\nArchitecture: any\n' >"$stage/src/debian/control"
shlibs=$(cd "$stage/src" && dpkg-shlibdeps -O "$pkg"/usr/bin/* 2>"$stage/shlibdeps.log" |
  sed -n 's/^shlibs:Depends=//p') || die "dpkg-shlibdeps failed: $(cat "$stage/shlibdeps.log")"
# HarfBuzz is loaded when text first needs shaping (dlopen), which dpkg-shlibdeps cannot see.
depends="${shlibs:+$shlibs, }libharfbuzz0b, fonts-liberation2"

# Built-Using: the source package and version of each static archive the build linked.
built_using=()
while IFS= read -r archive; do
  owner=$(dpkg-query -S "$archive" 2>/dev/null | head -1 | cut -d: -f1) || true
  [ -n "$owner" ] || die "no package owns $archive"
  built_using+=("$(dpkg-query -W -f='${source:Package} (= ${source:Version})' "$owner")")
  [[ $archive == */libfontconfig.a ]] && depends+=", fontconfig-config"
done < <(sed -n 's/^mc_archive_[^:]*:FILEPATH=\(.*\.a\)$/\1/p' "$build/CMakeCache.txt" | sort -u)
if [ ${#built_using[@]} -gt 0 ]; then
  built_using_field=$(printf '%s\n' "${built_using[@]}" | sort -u | paste -sd, - | sed 's/,/, /g')
else
  built_using_field=""
fi

mkdir -p "$pkg/DEBIAN"
installed_size=$(du -sk "$pkg" | cut -f1)
sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@INSTALLED_SIZE@/$installed_size/" \
  -e "s/@DEPENDS@/$depends/" -e "s/@BUILT_USING@/$built_using_field/" "$here/control.in" |
  { if [ -z "$built_using_field" ]; then grep -v '^Built-Using: $'; else cat; fi; } \
    >"$pkg/DEBIAN/control"
(cd "$pkg" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | sort -z |
  xargs -0 md5sum) >"$pkg/DEBIAN/md5sums"
chmod 644 "$pkg/DEBIAN/control" "$pkg/DEBIAN/md5sums"

deb=$out/makecover_${version}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$pkg" "$deb" >/dev/null
echo "$deb"
