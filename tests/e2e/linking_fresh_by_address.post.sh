# Sourced after a run that linked a new device: the same checks as the first connection.
. "$(dirname "${BASH_SOURCE[0]}")/lib-new-device-waited.sh"
