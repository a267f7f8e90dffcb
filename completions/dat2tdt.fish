# fish completion for dat2tdt: the options, file names for their values, and for --select and
# --show the names of the collection's entries as `dat2tdt --list` prints them; fish quotes
# each name, blanks and all.

# The names of the collection the command line names with --file or -f.
function __dat2tdt_names
    set -l file drucker.dat
    set -l tokens (commandline -opc)
    for i in (seq (count $tokens))
        switch $tokens[$i]
            case '--file=*'
                set file (string replace -- --file= '' $tokens[$i])
            case --file -f
                set -l next (math $i + 1)
                test $next -le (count $tokens); and set file $tokens[$next]
        end
    end
    $tokens[1] --file=$file --list 2>/dev/null | string replace -r '^[0-9]+\t' ''
end

complete -c dat2tdt -f
complete -c dat2tdt -s f -l file -r -F -d 'die Sammlung statt drucker.dat'
complete -c dat2tdt -s l -l list -d 'jeden Eintrag als Zeile ausgeben'
complete -c dat2tdt -s s -l select -x -a '(__dat2tdt_names)' -d 'den Eintrag als Treiber schreiben'
complete -c dat2tdt -l show -x -a '(__dat2tdt_names)' -d 'den Treiber als Text ausgeben'
complete -c dat2tdt -s o -l output -r -F -d 'wohin geschrieben wird'
complete -c dat2tdt -l dump -d 'die Sammlung als Text ausgeben'
complete -c dat2tdt -l compile -r -F -d 'aus dem Text die Sammlung machen'
complete -c dat2tdt -s c -l check -d 'mit --compile den Text nur prüfen'
complete -c dat2tdt -s b -d 'eine Sicherung machen'
complete -c dat2tdt -l backup -x -a 'none off simple never existing nil numbered t' -d 'eine Sicherung machen'
complete -c dat2tdt -s S -l suffix -x -d 'die Endung einfacher Sicherungen'
complete -c dat2tdt -l force -d 'auch auf ein Terminal ausgeben'
complete -c dat2tdt -l no-mouse -d 'die Liste ohne Maus bedienen'
complete -c dat2tdt -s h -l help -d 'die Hilfe ausgeben'
complete -c dat2tdt -s V -l version -d 'die Version ausgeben'
