# Fails when a subsystem includes one that depends on it: the mining loop knows nothing of the main screen or
# the shop, the progress record nothing of the achievement rules, and the shared helpers, the panel kit, the
# languages and the online services nothing of the mining loop or the main screen. The shop spends gems on top of
# the mining loop. Run by CTest as `IncludeDirections`.
set(rules
    "mining:hud/"
    "progress:achievements/"
    "common:hud/" "common:mining/"
    "localization:hud/" "localization:mining/"
    "shop:hud/" "mining:shop/"
    "online:hud/" "online:mining/")
set(violations "")
foreach(rule ${rules})
    string(REPLACE ":" ";" parts "${rule}")
    list(GET parts 0 dir)
    list(GET parts 1 forbidden)
    file(GLOB_RECURSE files "${SRC}/${dir}/*.h" "${SRC}/${dir}/*.cpp")
    foreach(f ${files})
        file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]${forbidden}")
        foreach(line ${lines})
            file(RELATIVE_PATH rel "${SRC}" "${f}")
            string(APPEND violations "  src/${rel}: ${line}\n")
        endforeach()
    endforeach()
endforeach()
if(violations)
    message(FATAL_ERROR "Includes against the direction of the subsystems:\n${violations}")
endif()
