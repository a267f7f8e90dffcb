# bash completion for dat2tdt: the options, file names for their values, and for --select
# the names of the collection's entries as `dat2tdt --list` prints them.

# The collection the command line names with --file or -f, drucker.dat unless given.
_dat2tdt_collection() {
  local file=drucker.dat i
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      --file | -f)
        if [[ ${COMP_WORDS[i + 1]} == = ]]; then
          file=${COMP_WORDS[i + 2]}
        else
          file=${COMP_WORDS[i + 1]}
        fi
        ;;
    esac
  done
  printf '%s\n' "$file"
}

_dat2tdt() {
  local cur=${COMP_WORDS[COMP_CWORD]} option=
  # Bash splits "--file=x" at the '=' into "--file", "=", "x".
  if [[ $cur == = ]]; then
    option=${COMP_WORDS[COMP_CWORD - 1]}
    cur=
  elif ((COMP_CWORD >= 2)) && [[ ${COMP_WORDS[COMP_CWORD - 1]} == = ]]; then
    option=${COMP_WORDS[COMP_CWORD - 2]}
  elif ((COMP_CWORD >= 1)); then
    case ${COMP_WORDS[COMP_CWORD - 1]} in
      -f | -o | -s | --file | --output | --select | --compile) option=${COMP_WORDS[COMP_CWORD - 1]} ;;
    esac
  fi

  COMPREPLY=()
  local word
  case $option in
    -f | -o | --file | --output | --compile)
      compopt -o filenames 2>/dev/null
      while IFS= read -r word; do COMPREPLY+=("$word"); done < <(compgen -f -- "$cur")
      return
      ;;
    -s | --select)
      # The names are data: compared as plain strings, never expanded as compgen -W would.
      local number name collection
      collection=$(_dat2tdt_collection)
      compopt -o filenames 2>/dev/null
      while IFS=$'\t' read -r number name; do
        [[ $name == "$cur"* ]] && COMPREPLY+=("$name")
      done < <("${COMP_WORDS[0]}" --file="$collection" --list 2>/dev/null)
      return
      ;;
  esac

  local options=(--file= --list --select= --output= --dump --compile= --help --version
    --no-mouse --force)
  for word in "${options[@]}"; do
    [[ $word == "$cur"* ]] && COMPREPLY+=("$word")
  done
  # An option that takes its value after '=' goes on without a blank.
  [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
}

complete -F _dat2tdt dat2tdt
