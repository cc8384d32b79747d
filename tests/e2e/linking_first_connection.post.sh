# Sourced after the run: the screens waited for the new device.
. "$(dirname "${BASH_SOURCE[0]}")/lib-new-device-waited.sh"
