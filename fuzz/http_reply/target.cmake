cv_add_fuzz_target(http_reply SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_http_reply.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/FuzzSupport.cpp DEPS engine_web)
