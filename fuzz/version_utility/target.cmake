cv_add_fuzz_target(version_utility SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_version_utility.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/FuzzSupport.cpp DEPS framework)
