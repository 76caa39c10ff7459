#!/usr/bin/env bash
# Runs the package installer on a machine where another package manager is at work, with stand-ins for
# dpkg-query, sudo and apt-get: an update holds the package lists' lock when the installer first updates
# them, and dpkg's lock is held when it installs. The installer must say that it waits, wait for both and
# end well, without asking questions.
#   check-install-deps-waits-for-apt.sh <install-deps.sh>
set -euo pipefail
installer=$1

fakes=$(mktemp -d)
trap 'rm -rf "$fakes"' EXIT

# One package is missing.
cat >"$fakes/dpkg-query" <<'EOF'
#!/bin/sh
[ "$3" = trayer ] || printf 'install ok installed'
EOF
# sudo, as it is set up by default, passes no environment on.
cat >"$fakes/sudo" <<'EOF'
#!/bin/sh
exec env -i PATH="$PATH" "$@"
EOF
# apt-get as it behaves while another package manager holds the locks: it waits for dpkg's lock only when
# told to, and never for the package lists' lock.
cat >"$fakes/apt-get" <<EOF
#!/bin/sh
case " \$* " in
  *" update "*)
    if [ ! -e "$fakes/lists-free" ]; then
      touch "$fakes/lists-free"
      echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
      exit 100
    fi ;;
  *" install "*)
    case " \$* " in
      *" DPkg::Lock::Timeout="*) echo "Waiting for cache lock: It is held by process 4242 (apt-get)..." ;;
      *) echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
         exit 100 ;;
    esac
    [ "\$DEBIAN_FRONTEND" = noninteractive ] || { echo "apt-get would ask questions" >&2; exit 1; }
    touch "$fakes/installed" ;;
esac
EOF
chmod +x "$fakes"/*

said=$(PATH="$fakes:$PATH" bash "$installer" 2>&1) || { echo "$said"; echo "The installer failed"; exit 1; }
echo "$said"
[[ -e $fakes/installed ]] || { echo "Nothing was installed"; exit 1; }
[[ $said == *"waits up to"* ]] || { echo "The installer did not say that it waits"; exit 1; }
