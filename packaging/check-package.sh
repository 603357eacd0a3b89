#!/usr/bin/env bash
# Installs the Debian package as a user would (apt-get install of the .deb, dependencies from the
# archive), checks that the installed program starts, then removes the package and every package its
# installation brought in, so the machine is left as it was. Needs root (or sudo).
#   packaging/check-package.sh build-package/titokvar_3.0.0.0_amd64.deb
set -euo pipefail

deb=$(realpath "$1")
sudo=$([ "$(id -u)" = 0 ] || echo sudo)
# Waits for another apt-get or dpkg to finish rather than failing.
apt_get="$sudo apt-get -o DPkg::Lock::Timeout=600"
export DEBIAN_FRONTEND=noninteractive

if dpkg-query -W -f='${Status}' titokvar 2>/dev/null | grep -q 'ok installed'; then
    echo "titokvar is installed already; this check would remove it at its end: remove it first." >&2
    exit 1
fi

installed_packages() {
    dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }' | sort
}

work=$(mktemp -d)
before="$work/packages-before"
installed_packages >"$before"

program_pid=""
cleanup() {
    status=$?
    set +e
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
    # Remove the package, then those of its dependencies that came with it and nothing needs any more
    # (on a shared machine, packages others installed meanwhile stay).
    $apt_get purge -y -q titokvar >/dev/null 2>&1
    apt-get -s autoremove | awk '/^Remv /{print $2}' | sed 's/:.*//' | sort >"$work/orphans"
    installed_packages | comm -13 "$before" - | comm -12 - "$work/orphans" \
        | xargs -r $apt_get purge -y -q >/dev/null
    rm -rf "$work"
    exit $status
}
trap cleanup EXIT

# With stale package lists a dependency may not be found: refresh them once and try again.
$apt_get install -y -q --no-install-recommends "$deb" ||
    { $apt_get update -q && $apt_get install -y -q --no-install-recommends "$deb"; }

# --help and --version answer on standard output, with no display at all.
version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/titokvar --version)
expected="Titokvar 3+ $(dpkg-query -W -f='${Version}' titokvar)"
if [ "$version" != "$expected" ]; then
    echo "titokvar --version printed \"$version\", expected \"$expected\"" >&2
    exit 1
fi
usage=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/titokvar --help)
if [[ "$usage" != "Használat: titokvar"* ]]; then
    echo "titokvar --help printed no usage text: \"$usage\"" >&2
    exit 1
fi

# A short start on the offscreen platform, with a home, settings and runtime folder of its own: once its
# windows are built the program answers later starts on its socket in the runtime folder. A second start
# then asks it to come forward and ends with exit status 0, and the first one is still running.
mkdir -m 700 "$work/home" "$work/runtime"
session=(env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
         XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen)
"${session[@]}" /usr/bin/titokvar >"$work/output" 2>&1 &
program_pid=$!
for _ in $(seq 300); do
    [ -S "$work/runtime/titokvar3plus" ] && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
fail() {
    echo "$1" >&2
    cat "$work/output" >&2
    exit 1
}
[ -S "$work/runtime/titokvar3plus" ] || fail "The installed program did not start:"
"${session[@]}" /usr/bin/titokvar || fail "A second start did not end with exit status 0:"
kill -0 "$program_pid" 2>/dev/null || fail "The first start ended when asked to come forward:"
echo "The package installs, and the installed program starts: $version"
