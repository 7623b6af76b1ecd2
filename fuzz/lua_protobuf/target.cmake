cv_add_fuzz_target(lua_protobuf SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_lua_protobuf.cpp ${CMAKE_SOURCE_DIR}/tests/engine/luamodules/TestSchemas.cpp
  DEPS engine_luamodules)
