# fish completion for morvane-icons
set -l commands count extract list thumbnail scan launcher cursor-theme help
complete -c morvane-icons -f
complete -c morvane-icons -n "not __fish_seen_subcommand_from $commands" -a count -d 'the number of icons of each file'
complete -c morvane-icons -n "not __fish_seen_subcommand_from $commands" -a extract -d 'write icons as PNG or ICO files'
complete -c morvane-icons -n "not __fish_seen_subcommand_from $commands" -a list -d 'each icon group and its stored images'
complete -c morvane-icons -n "not __fish_seen_subcommand_from $commands" -a thumbnail -d 'the icon as a PNG thumbnail'
complete -c morvane-icons -n "not __fish_seen_subcommand_from $commands" -a scan -d 'build the icon catalogue of a directory'
complete -c morvane-icons -n "not __fish_seen_subcommand_from $commands" -a launcher -d 'a menu entry starting a program with Wine'
complete -c morvane-icons -n "not __fish_seen_subcommand_from $commands" -a cursor-theme -d 'an X cursor theme of a folder of Windows cursors'
complete -c morvane-icons -n "not __fish_seen_subcommand_from $commands" -a help -d 'the help of the tool or a command'
complete -c morvane-icons -n "not __fish_seen_subcommand_from $commands" -l version -d 'the version'
complete -c morvane-icons -l help -d 'the help'

# Executables, libraries and icons, and folders to reach them.
function __morvane_icons_files
    __fish_complete_suffix .exe .dll .cpl .ocx .scr .mun .ico .cur .ani .EXE .DLL .CPL .OCX .SCR .MUN .ICO .CUR .ANI
end
complete -c morvane-icons -n "__fish_seen_subcommand_from count extract list thumbnail launcher" -a '(__morvane_icons_files)'
complete -c morvane-icons -n "__fish_seen_subcommand_from scan cursor-theme" -a '(__fish_complete_directories)'
complete -c morvane-icons -n "__fish_seen_subcommand_from count extract list" -l cursors -d 'cursors instead'
complete -c morvane-icons -n "__fish_seen_subcommand_from extract" -l xcursor -d 'X cursor files'
complete -c morvane-icons -n "__fish_seen_subcommand_from cursor-theme" -l name -x -d 'the theme name'
complete -c morvane-icons -n "__fish_seen_subcommand_from cursor-theme" -s o -r -a '(__fish_complete_directories)' -d 'where the theme goes'
complete -c morvane-icons -n "__fish_seen_subcommand_from help" -a "$commands"

complete -c morvane-icons -n "__fish_seen_subcommand_from extract" -s o -r -a '(__fish_complete_directories)' -d 'where the files go'
complete -c morvane-icons -n "__fish_seen_subcommand_from extract" -l index -x -d 'only icon K'
complete -c morvane-icons -n "__fish_seen_subcommand_from extract" -l size -x -d 'N x N'
complete -c morvane-icons -n "__fish_seen_subcommand_from extract" -l sizes -x -d 'sizes'
complete -c morvane-icons -n "__fish_seen_subcommand_from extract" -l ico -d 'one-image ICO'
complete -c morvane-icons -n "__fish_seen_subcommand_from extract" -l all-sizes -d 'the whole group'
complete -c morvane-icons -n "__fish_seen_subcommand_from extract" -l png -d 'every stored image as PNG'
complete -c morvane-icons -n "__fish_seen_subcommand_from extract" -l name -x -d 'file name pattern'
complete -c morvane-icons -n "__fish_seen_subcommand_from extract" -l per-file-dirs -d 'a folder per file'
complete -c morvane-icons -n "__fish_seen_subcommand_from extract" -s n -l no-clobber -d 'keep existing files'
complete -c morvane-icons -n "__fish_seen_subcommand_from list" -l json -d 'JSON output'
complete -c morvane-icons -n "__fish_seen_subcommand_from thumbnail" -s s -l size -x -d 'the thumbnail size'
complete -c morvane-icons -n "__fish_seen_subcommand_from scan" -l json -d 'JSON output'
complete -c morvane-icons -n "__fish_seen_subcommand_from scan" -l icons -d 'every icon'
complete -c morvane-icons -n "__fish_seen_subcommand_from scan" -l small-exe-icons -d 'the desktop small icons'
complete -c morvane-icons -n "__fish_seen_subcommand_from launcher" -l name -x -d 'the menu name'
complete -c morvane-icons -n "__fish_seen_subcommand_from launcher" -l prefix -r -a '(__fish_complete_directories)' -d 'the Wine prefix'
complete -c morvane-icons -n "__fish_seen_subcommand_from launcher" -l icon -r -d 'FILE,INDEX'
complete -c morvane-icons -n "__fish_seen_subcommand_from launcher" -l remove -x -d 'remove a launcher'
complete -c morvane-icons -n "__fish_seen_subcommand_from launcher" -l set-icon -r -a '(__fish_complete_suffix .desktop)' -d 'an existing desktop entry'
