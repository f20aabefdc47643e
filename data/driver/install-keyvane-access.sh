#!/bin/sh
# Gives the logged-in user access to what Keyvane needs to carry out assigned keys: /dev/uinput
# (the keyboard's pass-through while its assigned keys are held back), /dev/uhid (the virtual
# keyboard, mouse and consumer device) and the keyboard's own hidraw and event nodes. Installs the
# udev rule that tags them "uaccess" (systemd-logind hands them to the user at the seat), makes
# the uinput and uhid modules load at boot and now, and applies the rule to present devices.
# The rule and the module list are the files next to this script (the package ships the same
# files in /usr/lib); keyboards the rule does not name yet get their lines added.
#
# Usage (as root, e.g. through pkexec):
#   install-keyvane-access.sh [--root DIR] [--no-reload] [--uninstall] VID:PID...
#     VID:PID      the keyboard's USB identities in hex (every connection mode), e.g. 1209:0201
#     --root DIR   install under DIR instead of / (for checks; implies --no-reload)
#     --no-reload  write the files only: no modprobe, no udevadm
set -eu

root=""
reload=1
uninstall=0
ids=""
while [ $# -gt 0 ]; do
  case "$1" in
    --root) root="$2"; reload=0; shift 2 ;;
    --no-reload) reload=0; shift ;;
    --uninstall) uninstall=1; shift ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    *)
      if ! printf '%s\n' "$1" | grep -Eq '^[0-9A-Fa-f]{4}:[0-9A-Fa-f]{4}$'; then
        echo "install-keyvane-access: not a VID:PID: $1" >&2
        exit 2
      fi
      ids="$ids $(printf '%s' "$1" | tr 'A-F' 'a-f')"
      shift ;;
  esac
done

rules="$root/etc/udev/rules.d/70-keyvane.rules"
modules="$root/etc/modules-load.d/keyvane.conf"

if [ "$uninstall" = 1 ]; then
  rm -f "$rules" "$modules"
  [ "$reload" = 1 ] && udevadm control --reload && udevadm trigger
  echo "install-keyvane-access: removed $rules and $modules"
  exit 0
fi

here=$(dirname "$0")
shipped_rules="$here/70-keyvane.rules"
shipped_modules="$here/keyvane-modules.conf"
for file in "$shipped_rules" "$shipped_modules"; do
  if [ ! -r "$file" ]; then
    echo "install-keyvane-access: missing $file" >&2
    exit 1
  fi
done

mkdir -p "$(dirname "$rules")" "$(dirname "$modules")"
{
  cat "$shipped_rules"
  for id in $ids; do
    vid=${id%:*}
    pid=${id#*:}
    hidraw="SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"$vid\", ATTRS{idProduct}==\"$pid\", TAG+=\"uaccess\""
    grep -qxF "$hidraw" "$shipped_rules" && continue
    echo "$hidraw"
    echo "SUBSYSTEM==\"input\", KERNEL==\"event*\", ATTRS{idVendor}==\"$vid\", ATTRS{idProduct}==\"$pid\", TAG+=\"uaccess\""
  done
} > "$rules.tmp"
mv "$rules.tmp" "$rules"
cp "$shipped_modules" "$modules.tmp"
mv "$modules.tmp" "$modules"
echo "install-keyvane-access: wrote $rules and $modules"

if [ "$reload" = 1 ]; then
  modprobe uinput
  modprobe uhid
  udevadm control --reload
  # Applies the rule to the nodes that exist already (the keyboard, /dev/uinput, /dev/uhid).
  udevadm trigger --action=change --subsystem-match=misc --subsystem-match=hidraw \
    --subsystem-match=input
  udevadm settle --timeout=10 || true
  echo "install-keyvane-access: modules loaded and rule applied"
fi
