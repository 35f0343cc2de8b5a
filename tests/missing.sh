# What a test does when something it needs is missing, sourced by every test script: in a developer's
# partial tree it skips (exit 77, which CTest counts as skipped), but under `make test` (GROMFPAD_NO_SKIP=1)
# and in CI (CI=true) it fails, saying what is missing, so that a run that could not test everything never
# passes. Usage: missing WHAT [HOW TO GET IT]
missing() {
  if [[ ${GROMFPAD_NO_SKIP:-} == 1 || ${CI:-} == true ]]; then
    echo "FAIL: $* (nothing is skipped under make test or in CI)" >&2
    exit 1
  fi
  echo "SKIP: $*" >&2
  exit 77
}

# need_tools TOOL...: each must be on PATH, else the test is missing it.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || missing "$tool is not installed${deps_hint:+ ($deps_hint installs it)}"
  done
}
