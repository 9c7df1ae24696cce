#!/usr/bin/env bash
# Checks the shell completions of morvane-icons: each file parses in its
# shell (where installed), and every command and every option the tool's
# help names is offered by each of them.
set -euo pipefail
tool="$1"
dir="$2"
failures=0
fail() {
  echo "$1"
  failures=$((failures + 1))
}

bash -n "$dir/morvane-icons.bash" || fail "bash cannot read morvane-icons.bash"
for shell in zsh fish; do
  file="$dir/_morvane-icons"
  [ "$shell" = fish ] && file="$dir/morvane-icons.fish"
  if command -v "$shell" > /dev/null; then
    "$shell" -n "$file" || fail "$shell cannot read $(basename "$file")"
  elif [ -n "${MORVANE_REQUIRE_SHELLS:-}" ]; then
    fail "$shell is not installed"
  fi
done

commands=$("$tool" help | sed -n 's/^  \([a-z]\+\) .*/\1/p' | grep -v '^morvane' || true)
[ -n "$commands" ] || fail "no commands found in the help"
for command in $commands; do
  for file in "$dir/morvane-icons.bash" "$dir/_morvane-icons" "$dir/morvane-icons.fish"; do
    grep -qw -- "$command" "$file" || fail "$(basename "$file") lacks the command $command"
    for option in $("$tool" help "$command" | grep -o -- '--[a-z][a-z-]*' | sort -u); do
      [ "$option" = "--help" ] && continue
      name="${option#--}"
      grep -q -- "$option\|-l $name\b" "$file" || fail "$(basename "$file") lacks $command $option"
    done
  done
done
[ "$failures" -eq 0 ] || { echo "$failures problem(s) in the completions"; exit 1; }
echo "completions: every command and option offered, every file parses"
