# bash completion for morvane-icons
_morvane_icons() {
    local cur prev command
    COMPREPLY=()
    cur="${COMP_WORDS[COMP_CWORD]}"
    prev="${COMP_WORDS[COMP_CWORD-1]}"
    local commands="count extract list thumbnail scan launcher cursor-theme help"
    local files='@(exe|dll|cpl|ocx|scr|mun|ico|cur|ani|EXE|DLL|CPL|OCX|SCR|MUN|ICO|CUR|ANI)'

    if [[ $COMP_CWORD -eq 1 ]]; then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi
    command="${COMP_WORDS[1]}"
    case "$prev" in
        -o|--prefix)
            COMPREPLY=($(compgen -d -- "$cur"))
            return ;;
        --index|--size|--sizes|-s|--name|--remove)
            return ;;
        --set-icon)
            COMPREPLY=($(compgen -f -X '!*.desktop' -- "$cur") $(compgen -d -- "$cur"))
            return ;;
    esac
    local options=""
    case "$command" in
        count) options="--cursors --help" ;;
        extract) options="-o --index --size --sizes --ico --all-sizes --png --name --per-file-dirs -n --no-clobber --cursors --xcursor --help" ;;
        list) options="--json --cursors --help" ;;
        cursor-theme) options="--name -o --help" ;;
        thumbnail) options="-s --size --help" ;;
        scan) options="--json --icons --small-exe-icons --help" ;;
        launcher) options="--name --prefix --icon --remove --set-icon --help" ;;
        help) COMPREPLY=($(compgen -W "$commands" -- "$cur")); return ;;
    esac
    if [[ "$cur" == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    elif [[ "$command" == scan || "$command" == cursor-theme ]]; then
        COMPREPLY=($(compgen -d -- "$cur"))
    else
        COMPREPLY=($(compgen -f -X "!*.$files" -- "$cur") $(compgen -d -- "$cur"))
    fi
}
complete -F _morvane_icons -o filenames morvane-icons
