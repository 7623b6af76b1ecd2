cv_add_fuzz_target(proto_modifier SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_proto_modifier.cpp DEPS lua_host)
