# Every third-party package the programs use, each behind an imported target.
find_package(OpenMP REQUIRED COMPONENTS CXX)

find_package(ALGLIB REQUIRED)
if(NOT TARGET alglib::alglib)
  add_library(alglib::alglib UNKNOWN IMPORTED)
  # Sources include <libalglib/...>, so the include root is the parent folder.
  get_filename_component(ALGLIB_INCLUDE_ROOT "${ALGLIB_INCLUDE_DIRS}" DIRECTORY)
  set_target_properties(alglib::alglib PROPERTIES
    IMPORTED_LOCATION "${ALGLIB_LIB}"
    INTERFACE_INCLUDE_DIRECTORIES "${ALGLIB_INCLUDE_ROOT}")
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(OPENBLAS REQUIRED IMPORTED_TARGET openblas)
find_library(LAPACKE_LIB NAMES lapacke REQUIRED)
add_library(blas::lapacke INTERFACE IMPORTED)
set_target_properties(blas::lapacke PROPERTIES
  INTERFACE_LINK_LIBRARIES "${LAPACKE_LIB};PkgConfig::OPENBLAS")

pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)

find_package(GTest REQUIRED)
include(GoogleTest)

if(BUILD_BENCHMARKS AND NOT SANITIZE)
  find_package(benchmark REQUIRED)
endif()

if(NOT CORE_ONLY)
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets OpenGL OpenGLWidgets Svg Test)
  find_package(OpenGL REQUIRED COMPONENTS OpenGL)
  # Xlib, for the tests that close windows as a window manager does.
  find_package(X11 REQUIRED)
  set(CMAKE_AUTOMOC ON)
endif()
