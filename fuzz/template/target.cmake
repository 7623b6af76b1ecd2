cv_add_fuzz_target(template SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_template.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/FuzzSupport.cpp DEPS cvclient_host)
