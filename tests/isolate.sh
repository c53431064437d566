#!/bin/sh
# Runs one test executable isolated from the user's files and from every real
# network: a fresh HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR and TMPDIR, Qt's
# offscreen platform, and a network namespace that holds only loopback.
set -eu

base=$(mktemp -d "${TMPDIR:-/tmp}/quarn-test.XXXXXX")
trap 'rm -rf "$base"' EXIT INT TERM
mkdir -p "$base/home" "$base/config" "$base/tmp" "$base/runtime"
chmod 700 "$base/runtime"

export HOME="$base/home"
export XDG_CONFIG_HOME="$base/config"
export XDG_RUNTIME_DIR="$base/runtime"
export TMPDIR="$base/tmp"
export QT_QPA_PLATFORM=offscreen
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY SESSION_MANAGER

inner='ip link set lo up && exec "$@"'
if [ "$(id -u)" -eq 0 ]; then
    unshare -n sh -c "$inner" sh "$@"
elif unshare -rn true 2>/dev/null; then
    unshare -rn sh -c "$inner" sh "$@"
else
    echo "isolate.sh: cannot create a network namespace (run as root or enable user namespaces)" >&2
    exit 1
fi
