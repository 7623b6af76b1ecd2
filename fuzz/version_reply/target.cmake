cv_add_fuzz_target(version_reply SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_version_reply.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/FuzzSupport.cpp DEPS startup)
