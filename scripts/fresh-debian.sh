#!/bin/bash
# Runs a command in the committed tree on a fresh, minimal Debian 12, as a newcomer's machine is:
#     bash scripts/fresh-debian.sh [COMMAND...]        (default: bash scripts/test.sh)
# It makes a minimal root with debootstrap (once; a base copy is kept in the user's cache folder),
# copies that base anew for every run, clones the committed tree into it (uncommitted changes are not
# part of the run), mounts /proc and /dev, runs the command there as root and always unmounts, also
# when the command fails or the run is interrupted. The root's apt reaches the same Debian mirror as
# this machine's, with the same suites (release, -updates, -security), apt settings and resolver, all
# read from this machine's own apt files when the script runs. Needs root (debootstrap, chroot,
# mount). Nothing is printed after the command's own last line; the exit code is the command's.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
release=bookworm
cache="${XDG_CACHE_HOME:-$HOME/.cache}/boardbook"
base="$cache/debian12-base"
# The packages, the three builds and the fuzz corpora of a whole test run, with room to spare.
needGiB=12

say() { echo "fresh-debian: $*" >&2; }

if [ "$(id -u)" -ne 0 ]; then
    say "needs root (debootstrap, chroot and mount): run it as root, e.g. sudo bash scripts/fresh-debian.sh"
    exit 2
fi
if ! git -C "$root" rev-parse --verify -q HEAD >/dev/null; then
    say "$root is not a git checkout with a commit: the committed tree is what runs"
    exit 2
fi
if [ "$#" -eq 0 ]; then
    set -- bash scripts/test.sh
fi

mkdir -p "$cache" || { say "cannot make the cache folder $cache"; exit 2; }
freeKiB="$(df -Pk "$cache" | awk 'NR == 2 { print $4 }')"
if [ "${freeKiB:-0}" -lt $((needGiB * 1024 * 1024)) ]; then
    say "needs ${needGiB} GiB free in $cache, has $((${freeKiB:-0} / 1024 / 1024)) GiB"
    exit 2
fi

# This machine's Debian entries, one "URI SUITE COMPONENTS..." line each, from the one-line form
# (sources.list, *.list) and the stanza form (*.sources). Other archives (a vendor's) are left out:
# the fresh root has only Debian's keys.
debianSources() {
    local files=()
    [ -f /etc/apt/sources.list ] && files+=(/etc/apt/sources.list)
    for file in /etc/apt/sources.list.d/*.list; do [ -f "$file" ] && files+=("$file"); done
    if [ "${#files[@]}" -gt 0 ]; then
        sed -e 's/#.*//' -e 's/\[[^]]*\]//' "${files[@]}" \
            | awk '$1 == "deb" && NF >= 4 { $1 = ""; sub(/^ /, ""); print }'
    fi
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk '
            function flush(   i, j, n, m, u, s) {
                if (types ~ /(^| )deb( |$)/ && enabled != "no") {
                    n = split(uris, u, " "); m = split(suites, s, " ")
                    for (i = 1; i <= n; i++) for (j = 1; j <= m; j++) print u[i], s[j], components
                }
                types = uris = suites = components = ""; enabled = "yes"
            }
            BEGIN { enabled = "yes" }
            /^[[:space:]]*#/ { next }
            /^[[:space:]]*$/ { flush(); next }
            {
                key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^ +/, ""); value = $0
                if (key == "types") types = value
                else if (key == "uris") uris = value
                else if (key == "suites") suites = value
                else if (key == "components") components = value
                else if (key == "enabled") enabled = tolower(value)
            }
            END { flush() }
        ' "$file"
    done
}
sources="$(debianSources | awk -v r="$release" '$2 == r || $2 == r "-updates" || $2 == r "-security"' \
    | sort -u)"
mirror="$(awk -v r="$release" '$2 == r { print $1; exit }' <<<"$sources")"
if [ -z "$mirror" ]; then
    say "this machine's apt names no Debian mirror for $release (in /etc/apt/sources.list or sources.list.d)"
    exit 2
fi

makeBase() {
    if ! command -v debootstrap >/dev/null; then
        say "installing debootstrap"
        env DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap >/dev/null \
            || { say "cannot install debootstrap"; return 1; }
    fi
    local fresh="$base.new"
    rm -rf --one-file-system "$fresh"
    say "making a minimal Debian 12 root from $mirror (once; kept in $base)"
    if ! debootstrap --variant=minbase "$release" "$fresh" "$mirror" >"$cache/debootstrap.log" 2>&1; then
        tail -n 20 "$cache/debootstrap.log" >&2
        say "debootstrap failed (the whole log is $cache/debootstrap.log)"
        rm -rf --one-file-system "$fresh"
        return 1
    fi
    mv "$fresh" "$base"
}
[ -d "$base" ] || makeBase || exit 2

run="$(mktemp -d "$cache/run-XXXXXX")"
mounted=()
cleanup() {
    trap '' INT TERM
    # Whatever the command left running in the root (a virtual screen, a test program) ends first,
    # or its open files would keep the mounts busy.
    local pid link
    for pid in /proc/[0-9]*; do
        link="$(readlink "$pid/root" 2>/dev/null)" || continue
        [ "$link" = "$run" ] && kill -KILL "${pid#/proc/}" 2>/dev/null
    done
    sleep 0.2
    local index
    for ((index = ${#mounted[@]} - 1; index >= 0; index--)); do
        umount -R "${mounted[index]}" 2>/dev/null || umount -R -l "${mounted[index]}" 2>/dev/null
    done
    # Never delete through a mount: a folder that still has one stays, and is named.
    if grep -qF " $run/" /proc/self/mounts; then
        say "kept $run: something is still mounted below it"
    else
        rm -rf --one-file-system "$run"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

cp -a "$base/." "$run/" || { say "cannot copy the base root into $run"; exit 2; }

# Apt as on this machine: its Debian suites, its settings (those that run no program of its own) and
# its resolver; no service starts inside the root.
{
    while read -r uri suite components; do
        printf 'Types: deb\nURIs: %s\nSuites: %s\nComponents: %s\n' "$uri" "$suite" "$components"
        printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\n'
    done <<<"$sources"
} >"$run/etc/apt/sources.list.d/debian.sources"
rm -f "$run/etc/apt/sources.list"
for file in /etc/apt/apt.conf.d/*; do
    [ -f "$file" ] && ! grep -q 'Invoke' "$file" && cp "$file" "$run/etc/apt/apt.conf.d/"
done
cp -L /etc/resolv.conf "$run/etc/resolv.conf" 2>/dev/null
printf '#!/bin/sh\nexit 101\n' >"$run/usr/sbin/policy-rc.d"
chmod 755 "$run/usr/sbin/policy-rc.d"

mkdir -p "$run/root"
if ! git clone -q "$root" "$run/root/boardbook"; then
    say "cannot clone $root"
    exit 2
fi
mount -t proc proc "$run/proc" && mounted+=("$run/proc") || { say "cannot mount /proc"; exit 2; }
# /dev is bound with its submounts and made a slave, so that nothing done below it (an unmount)
# reaches this machine's own mounts where / is shared.
if mount --rbind /dev "$run/dev"; then
    mounted+=("$run/dev")
    mount --make-rslave "$run/dev"
else
    say "cannot bind /dev"
    exit 2
fi

env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    TERM="${TERM:-dumb}" CI="${CI:-}" BOARDBOOK_FUZZ_SECONDS="${BOARDBOOK_FUZZ_SECONDS:-60}" \
    chroot "$run" /bin/bash -c 'cd /root/boardbook && exec "$@"' fresh-debian "$@"
status=$?
exit "$status"
