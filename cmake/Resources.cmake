# quillmoss_add_resources(<target> <script> [<TYPE> <id> <file>]...)
#
# Compiles the resource script (see res/Quillmoss.rc), and any resources built by the
# build itself given as TYPE id file triples, into a table inside <target>, where
# FindResource and LoadString find them by the module's handle.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(quillmoss_add_resources target script)
    get_filename_component(script ${script} ABSOLUTE)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
    set(extra ${ARGN})
    set(extra_files "")
    list(LENGTH extra count)
    if(count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(index RANGE 2 ${last} 3)
            list(GET extra ${index} file)
            list(APPEND extra_files ${file})
        endforeach()
    endif()
    execute_process(
        COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/compile-resources
            --depends ${script}
        OUTPUT_VARIABLE depends OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    add_custom_command(OUTPUT ${output}
        COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/compile-resources
            --output ${output} ${script} ${extra}
        DEPENDS ${PROJECT_SOURCE_DIR}/scripts/compile-resources ${script} ${depends}
            ${extra_files}
        COMMENT "Compiling the resources of ${target}")
    target_sources(${target} PRIVATE ${output})
    target_link_libraries(${target} PRIVATE quillmoss_platform_kernel)
endfunction()
