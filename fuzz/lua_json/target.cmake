cv_add_fuzz_target(lua_json SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_lua_json.cpp DEPS engine_luamodules)
