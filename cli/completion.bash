# Completes a word of a quillmoss command line: option names (the report mode's after
# --report), --format's values, folders after a DIR option, files after a FILE option and
# for the operands. The lists above this function come from the option tables.
_quillmoss() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=""
    if ((COMP_CWORD > 0)); then
        prev=${COMP_WORDS[COMP_CWORD - 1]}
    fi
    # bash splits "--out=DIR" at the '=': the option is the word before it.
    if [[ $cur == "=" ]]; then
        cur=""
    elif [[ $prev == "=" ]] && ((COMP_CWORD > 1)); then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi
    COMPREPLY=()
    local value=""
    if [[ $prev == -* ]]; then
        value=${_quillmoss_option_values[$prev]-}
    fi
    case $value in
        "") ;;
        DIR)
            mapfile -t COMPREPLY < <(compgen -d -- "$cur")
            return 0
            ;;
        FILE)
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return 0
            ;;
        F)
            mapfile -t COMPREPLY < <(compgen -W "$_quillmoss_formats" -- "$cur")
            return 0
            ;;
        *)
            return 0 # a number, a range or a name: nothing to offer
            ;;
    esac
    local word options=$_quillmoss_command_options
    for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
        if [[ $word == --report ]]; then
            options=$_quillmoss_report_options
        fi
    done
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        return 0
    fi
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}
# Offers are file names: quoted as such, folders with a slash.
complete -o filenames -F _quillmoss quillmoss
