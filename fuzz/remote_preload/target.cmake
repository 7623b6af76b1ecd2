cv_add_fuzz_target(remote_preload SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_remote_preload.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/FuzzSupport.cpp DEPS startup)
