# quillmoss_compile_typelib(<output> <source> [HEADER <header>])
#
# Compiles a type library source (see res/Quillmoss.typelib) into the binary form that
# LoadTypeLib reads (platform/com/TypeLibFormat.h), and with HEADER also a C++ header of
# its GUIDs. A target uses the output by naming it among its sources or resources
# (quillmoss_add_resources(... TYPELIB 1 <output>)).
find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(quillmoss_compile_typelib output source)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "HEADER" "")
    get_filename_component(source ${source} ABSOLUTE)
    set(outputs ${output})
    set(header_option "")
    if(arg_HEADER)
        list(APPEND outputs ${arg_HEADER})
        set(header_option --header ${arg_HEADER})
    endif()
    add_custom_command(OUTPUT ${outputs}
        COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/compile-typelib
            --output ${output} ${header_option} ${source}
        DEPENDS ${PROJECT_SOURCE_DIR}/scripts/compile-typelib ${source}
        COMMENT "Compiling the type library ${source}")
endfunction()
