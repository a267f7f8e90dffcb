#compdef dat2tdt
# zsh completion for dat2tdt: the options, file names for their values, and for --select and
# --show the names of the collection's entries as `dat2tdt --list` prints them; compadd quotes
# each name, blanks and all.

# The names of the collection the command line names with --file or -f.
_dat2tdt_names() {
  local file=drucker.dat i
  for ((i = 2; i < CURRENT; i++)); do
    case ${words[i]} in
      --file=*) file=${words[i]#--file=} ;;
      --file | -f) file=${words[i + 1]} ;;
    esac
  done
  local -a names
  names=(${(f)"$(${words[1]} --file=${(Q)file} --list 2>/dev/null | cut -f2-)"})
  compadd -a names
}

_arguments -s -S \
  '(-f --file)'{-f+,--file=}'[die Sammlung statt drucker.dat]:Sammlung:_files' \
  '(-l --list)'{-l,--list}'[jeden Eintrag als Zeile ausgeben]' \
  '(-s --select)'{-s+,--select=}'[den Eintrag als Treiber schreiben]:Eintrag:_dat2tdt_names' \
  '--show=[den Treiber als Text ausgeben]:Eintrag:_dat2tdt_names' \
  '(-o --output)'{-o+,--output=}'[wohin geschrieben wird]:Datei:_files' \
  '--dump[die Sammlung als Text ausgeben]' \
  '--compile=[aus dem Text die Sammlung machen]:Text:_files' \
  '(-c --check)'{-c,--check}'[mit --compile den Text nur prüfen]' \
  '-b[eine Sicherung machen]' \
  '--backup=-[eine Sicherung machen]::Art:(none off simple never existing nil numbered t)' \
  '(-S --suffix)'{-S+,--suffix=}'[die Endung einfacher Sicherungen]:Endung:' \
  '--force[auch auf ein Terminal ausgeben]' \
  '--no-mouse[die Liste ohne Maus bedienen]' \
  '(- *)'{-h,--help}'[die Hilfe ausgeben]' \
  '(- *)'{-V,--version}'[die Version ausgeben]'
