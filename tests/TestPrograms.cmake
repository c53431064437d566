# quarn_test_programs: every program the test runs need and nothing else
# (no benchmark, no program no test starts). The sanitized suite
# (tests/sanitized.sh) builds only this target. The test executables are
# those named tst_* and fuzz_*_replay in the folders below; what they start
# themselves they name with add_dependencies.
set(_programs)
foreach(dir database frame entries results net widgets information display training monitor)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
        get_property(_targets DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(t ${_targets})
            get_target_property(_type ${t} TYPE)
            if(_type STREQUAL "EXECUTABLE" AND t MATCHES "^(tst_.*|fuzz_.*_replay)$")
                list(APPEND _programs ${t})
            endif()
        endforeach()
    endif()
endforeach()
add_custom_target(quarn_test_programs)
if(_programs)
    add_dependencies(quarn_test_programs ${_programs})
endif()
