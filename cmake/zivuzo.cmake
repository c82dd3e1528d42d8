# Helpers shared by the folder CMakeLists.

# Engine libraries that every folder can add to (SDL2, GL, zlib ...): the static
# engine library links them all.
set(ZIVUZO_ENGINE_LIBS "" CACHE INTERNAL "")
function(zivuzo_engine_link)
  set(ZIVUZO_ENGINE_LIBS ${ZIVUZO_ENGINE_LIBS} ${ARGN} CACHE INTERNAL "")
endfunction()

# zivuzo_engine_folder(NAME): an object library zivuzo_NAME from every .cpp below
# the calling folder (sub-folders such as back ends included). The null/ back
# end holds stand-ins under the final names: a null/X.cpp is left out as soon
# as a real X.cpp exists anywhere else in the folder, so the real one replaces
# it without any change to callers.
function(zivuzo_engine_folder name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  set(real_names "")
  foreach(src IN LISTS sources)
    if(NOT src MATCHES "/null/")
      get_filename_component(base ${src} NAME)
      list(APPEND real_names ${base})
    endif()
  endforeach()
  set(selected "")
  foreach(src IN LISTS sources)
    get_filename_component(base ${src} NAME)
    if(src MATCHES "/null/" AND base IN_LIST real_names)
      continue()
    endif()
    list(APPEND selected ${src})
  endforeach()
  set(sources ${selected})
  if(NOT sources)
    return()
  endif()
  add_library(zivuzo_${name} OBJECT ${sources})
  target_include_directories(zivuzo_${name} PUBLIC ${CMAKE_SOURCE_DIR}/engine)
  if(ZIVUZO_UNITY)
    set_target_properties(zivuzo_${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
endfunction()

# zivuzo_unity_test(TARGET): a test program compiled as a unity build too (its
# sources in batches), as the engine folders are: most of a test file's
# compile time is the engine and GoogleTest headers it includes, parsed once
# per batch instead of once per file. A file of compiled game code (handlers
# and built-in handles made by the LWL_ macros, one registration set per
# file) keeps a translation unit of its own; so does a file its folder marks
# SKIP_UNITY_BUILD_INCLUSION. Files whose shared helpers clash with the rest
# (their folder sets the source property ZIVUZO_UNITY_FAMILY to a name) are
# batched only with files of the same family.
function(zivuzo_unity_test target)
  if(NOT ZIVUZO_UNITY)
    return()
  endif()
  # In a batch every test file is an included file, for which GCC warns that
  # a TEST_F class (with linkage) derives from a fixture of the file's
  # anonymous namespace; as the file's own translation unit it did not.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  # The batches are written here, each including its files by a path relative
  # to itself: the same text in every clone of the tree, so a compiler cache
  # serves a second clone's build (the batch files CMake's own unity build
  # writes name each file by its absolute path).
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/unity_${target})
  get_target_property(sources ${target} SOURCES)
  set(families "")
  set(batches "")
  foreach(src IN LISTS sources)
    get_filename_component(path ${src} ABSOLUTE)
    if(NOT path MATCHES "\\.cpp$")
      continue()
    endif()
    get_source_file_property(skip ${src} SKIP_UNITY_BUILD_INCLUSION)
    if(skip)
      continue()
    endif()
    if(EXISTS ${path})
      file(STRINGS ${path} game_code REGEX "^[ \t]*LWL_(REGISTRATION_SET|OBJECT_EVENT|FUNC)" LIMIT_COUNT 1)
      if(game_code)
        continue()
      endif()
    endif()
    get_source_file_property(family ${src} ZIVUZO_UNITY_FAMILY)
    if(NOT family)
      set(family main)
    endif()
    # Batches of 8 files in the order the sources are listed, per family.
    if(NOT family IN_LIST families)
      list(APPEND families ${family})
      set(count_${family} 0)
    endif()
    math(EXPR batch "${count_${family}} / 8")
    set(name ${target}_${family}_${batch})
    if(NOT name IN_LIST batches)
      list(APPEND batches ${name})
      set(text_${name} "")
    endif()
    file(RELATIVE_PATH rel ${dir} ${path})
    string(APPEND text_${name} "#include \"${rel}\"\n")
    set_source_files_properties(${src} PROPERTIES HEADER_FILE_ONLY ON)
    math(EXPR count_${family} "${count_${family}} + 1")
  endforeach()
  foreach(name IN LISTS batches)
    file(CONFIGURE OUTPUT ${dir}/${name}.cpp CONTENT "${text_${name}}" @ONLY)
    target_sources(${target} PRIVATE ${dir}/${name}.cpp)
  endforeach()
endfunction()

# `make test` hands CTest a resource file with one "cpu" slot per job and as
# many "display" slots: a test that computes takes a cpu slot, a game window
# test (which mostly waits on the real program's frame clock) a display slot,
# so the two kinds run side by side. CTest without that file ignores them.
set(ZIVUZO_CPU_TEST RESOURCE_GROUPS cpu:1)

# zivuzo_test_area(AREA [LABELS l...]): one GoogleTest executable test_AREA from
# every .cpp below tests/AREA.
function(zivuzo_test_area area)
  cmake_parse_arguments(ARG "" "" "LABELS;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${area} ${sources} ${CMAKE_SOURCE_DIR}/tests/support/host_environment.cpp
                 ${CMAKE_SOURCE_DIR}/tests/support/memory_pools_environment.cpp)
  # GL programs keep the GL driver loaded from before their first test.
  if("gl" IN_LIST ARG_LABELS)
    target_sources(test_${area} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/gl_driver_environment.cpp)
  endif()
  target_link_libraries(test_${area} PRIVATE ${ARG_LIBS} zivuzo_engine GTest::gtest GTest::gtest_main)
  zivuzo_unity_test(test_${area})
  target_include_directories(test_${area} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # Fixture files are found from the area's source folder, not from __FILE__,
  # which a compiler cache may turn into a relative path.
  target_compile_definitions(test_${area} PRIVATE ZIVUZO_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  set(props PROPERTIES ${ZIVUZO_CPU_TEST})
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
    # Mesa's driver, loaded and unloaded at run time, keeps allocations the
    # leak checker cannot attribute; GL tests still run with every other check.
    if(ZIVUZO_SANITIZE AND "gl" IN_LIST ARG_LABELS)
      list(APPEND props ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
    endif()
  endif()
  # Elsewhere the leaks wholly inside system libraries (a test that starts a
  # program of its own under X) are suppressed.
  if(ZIVUZO_SANITIZE AND NOT "gl" IN_LIST ARG_LABELS)
    list(APPEND props ENVIRONMENT "${ZIVUZO_LSAN_ENV}")
  endif()
  # A parameterised test's CTest name is its GoogleTest name (NO_PRETTY_VALUES):
  # the printed value CMake would put in it instead can hold raw bytes and
  # addresses that change from run to run. Each instantiation names its cases.
  gtest_discover_tests(test_${area} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} ${props})
  # The whole program once more as one process, as CI and developers run it:
  # a test that passes alone must not leave state that breaks the next one.
  # Its own temporary folder keeps it apart from the one-test runs beside it;
  # it lies outside the program's folder, which tests treat as the game folder.
  set(whole_tmp ${CMAKE_BINARY_DIR}/whole_tmp/${area})
  file(MAKE_DIRECTORY ${whole_tmp})
  add_test(NAME test_${area}.whole COMMAND test_${area} --gtest_brief=1
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set(whole_env "TMPDIR=${whole_tmp}")
  if(ZIVUZO_SANITIZE AND "gl" IN_LIST ARG_LABELS)
    list(APPEND whole_env "ASAN_OPTIONS=detect_leaks=0")
  elseif(ZIVUZO_SANITIZE)
    list(APPEND whole_env "${ZIVUZO_LSAN_ENV}")
  endif()
  set_tests_properties(test_${area}.whole PROPERTIES LABELS "${ARG_LABELS};whole" ENVIRONMENT "${whole_env}"
                                                    ${ZIVUZO_CPU_TEST})
endfunction()
