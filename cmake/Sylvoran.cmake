# Helpers that keep every module's CMakeLists.txt short.
#
# sylvoran_module(NAME [DIR dir] DEPS dep...)
#   One static library from every .cpp file in the module folder (not its
#   subfolders). The include root is src/, so code includes "chart/Geometry.h".
#   A folder without sources yet becomes an INTERFACE library.
function(sylvoran_module name)
  cmake_parse_arguments(M "" "DIR" "DEPS" ${ARGN})
  if(NOT M_DIR)
    set(M_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${M_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${M_DIR}/*.h)
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${M_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# sylvoran_test(NAME DEPS dep...)
#   One GoogleTest executable from every .cpp file in the current folder,
#   registered with CTest case by case and run on Qt's offscreen platform.
function(sylvoran_test name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${T_DEPS} sylvoran_testsupport GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    SYLVORAN_TESTDATA_DIR="${PROJECT_SOURCE_DIR}/../shared/testdata"
    SYLVORAN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    SYLVORAN_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SYLVORAN_DATA_DIR=${PROJECT_SOURCE_DIR}/data"
    DISCOVERY_TIMEOUT 60)
endfunction()
