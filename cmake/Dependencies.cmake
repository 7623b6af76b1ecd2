# Every outside library the runtime uses, found once for all areas.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(Protobuf REQUIRED)
find_package(GTest REQUIRED)
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.4)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

# RapidJSON is header-only; its Debian config sets plain variables.
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
add_library(cv_rapidjson INTERFACE)
target_include_directories(cv_rapidjson SYSTEM INTERFACE ${RAPIDJSON_INCLUDE_DIR})

if(CV_BUILD_BENCH)
  find_package(benchmark REQUIRED)
  find_package(spdlog QUIET)
endif()
