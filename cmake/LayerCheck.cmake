# Registers the layer check as a test. Besides the includes of the sources, it reads what
# this file writes of every target in the layer folders: its sources, what it links
# PUBLIC and PRIVATE, and its library file, whose symbols show the calls it makes.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(description "")
foreach(folder IN LISTS QUILLMOSS_LAYER_FOLDERS)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        # Custom targets (the man pages, the completion) run programs and compile nothing.
        if(type STREQUAL "UTILITY")
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        get_target_property(links ${target} LINK_LIBRARIES)
        get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
        foreach(list IN ITEMS links interface)
            if(NOT ${list})
                set(${list} "")
            endif()
        endforeach()
        # A static library's PRIVATE links also reach its interface, wrapped in LINK_ONLY.
        set(public "")
        foreach(item IN LISTS interface)
            if(NOT item MATCHES "^\\$<LINK_ONLY:")
                list(APPEND public ${item})
            endif()
        endforeach()
        set(private ${links})
        if(public)
            list(REMOVE_ITEM private ${public})
        endif()
        set(file "")
        if(type STREQUAL "STATIC_LIBRARY")
            set(file "$<TARGET_FILE:${target}>")
        endif()
        list(JOIN sources " " sources)
        list(JOIN public " " public)
        list(JOIN private " " private)
        string(APPEND description
            "target ${target}\ntype ${type}\nfolder ${folder}\nsources ${sources}\n"
            "public ${public}\nprivate ${private}\nfile ${file}\n\n")
    endforeach()
endforeach()
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/layer-targets.txt CONTENT "${description}")

add_test(NAME LayerCheck
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/check-layers
        --targets ${PROJECT_BINARY_DIR}/layer-targets.txt --nm ${CMAKE_NM})
