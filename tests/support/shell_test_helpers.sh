# Helpers of the test scripts that drive a presenter from outside (tmux, Xvfb); sourced by them.

fail() { echo "FAILED: $*" >&2; exit 1; }

# Waits up to 10 s for a command to succeed.
wait_for() {
  for _ in $(seq 1 100); do
    if eval "$1"; then return 0; fi
    sleep 0.1
  done
  return 1
}
