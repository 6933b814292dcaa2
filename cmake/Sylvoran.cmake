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
  # The folders are given only to the files that use them (directly or through a header of the
  # same folder), so that the other objects do not depend on where the checkout lies and a
  # compiler cache serves them to every checkout.
  set(path_regex "SYLVORAN_(TESTDATA|SOURCE|DATA)_DIR")
  file(GLOB headers ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(path_users)
  foreach(header ${headers})
    file(STRINGS ${header} uses REGEX "${path_regex}")
    if(uses)
      get_filename_component(header_name ${header} NAME)
      list(APPEND path_users ${header_name})
    endif()
  endforeach()
  foreach(source ${sources})
    file(READ ${source} text)
    set(needs_paths OFF)
    if(text MATCHES "${path_regex}")
      set(needs_paths ON)
    endif()
    foreach(header_name ${path_users})
      string(FIND "${text}" "\"${header_name}\"" at)
      if(at GREATER -1)
        set(needs_paths ON)
      endif()
    endforeach()
    if(needs_paths)
      set_property(SOURCE ${source} APPEND PROPERTY COMPILE_DEFINITIONS
        SYLVORAN_TESTDATA_DIR="${PROJECT_SOURCE_DIR}/../shared/testdata"
        SYLVORAN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        SYLVORAN_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
    endif()
  endforeach()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SYLVORAN_DATA_DIR=${PROJECT_SOURCE_DIR}/data"
    DISCOVERY_TIMEOUT 60)
endfunction()
