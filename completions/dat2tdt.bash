# bash completion for dat2tdt, on the bash-completion package's helpers: the options, file
# names for their values, and for --select and --show the names of the collection's entries as
# `dat2tdt --list` prints them, quoted so that a name with blanks stays one word.

# The collection the command line names with --file or -f, drucker.dat unless given.
_dat2tdt_collection() {
  local file=drucker.dat i
  for ((i = 1; i < cword; i++)); do
    case ${words[i]} in
      --file=*) file=${words[i]#--file=} ;;
      --file | -f) file=${words[i + 1]} ;;
      -f?*) file=${words[i]#-f} ;;
    esac
  done
  _dat2tdt_unquoted "$file"
}

# $1 without the shell's quoting (backslashes, single and double quotes), taken apart by
# hand: what the user typed is never evaluated.
_dat2tdt_unquoted() {
  local in=$1 out= quote= c i
  for ((i = 0; i < ${#in}; i++)); do
    c=${in:i:1}
    if [[ $quote == "'" ]]; then
      if [[ $c == "'" ]]; then quote=; else out+=$c; fi
    elif [[ $c == '\' ]]; then
      ((i++))
      out+=${in:i:1}
    elif [[ -n $quote ]]; then
      if [[ $c == '"' ]]; then quote=; else out+=$c; fi
    elif [[ $c == "'" || $c == '"' ]]; then
      quote=$c
    else
      out+=$c
    fi
  done
  printf '%s' "$out"
}

_dat2tdt() {
  local cur prev words cword split
  _init_completion -s || return

  case $prev in
    -f | -o | --file | --output | --compile)
      _filedir
      return
      ;;
    -s | --select | --show)
      # The names are data: compared as plain strings, never expanded as compgen -W would,
      # and quoted by bash as file names are.
      local number name collection wanted
      collection=$(_dat2tdt_collection)
      wanted=$(_dat2tdt_unquoted "$cur")
      compopt -o filenames 2>/dev/null
      while IFS=$'\t' read -r number name; do
        [[ $name == "$wanted"* ]] && COMPREPLY+=("$name")
      done < <("${words[0]}" --file="$collection" --list 2>/dev/null)
      return
      ;;
    -b | -S | --suffix | -h | --help | -V | --version) ;;
    --backup)
      $split && COMPREPLY=($(compgen -W 'none off simple never existing nil numbered t' -- "$cur"))
      return
      ;;
  esac
  $split && return

  local options=(--file= --list --select= --show= --output= --dump --compile= --check
    --backup --backup= --suffix= --force --help --version --no-mouse)
  local word
  for word in "${options[@]}"; do
    [[ $word == "$cur"* ]] && COMPREPLY+=("$word")
  done
  # An option that takes its value after '=' goes on without a blank.
  [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
}

complete -F _dat2tdt dat2tdt
