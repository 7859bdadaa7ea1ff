# What the web build sets for every layer it compiles, included by the top CMakeLists.txt when
# emscripten compiles (the "web" preset): the layers themselves are the desktop's table, built
# here with the same libraries where the page has them; what it has not (libpng, fontconfig,
# FreeType, SDL) leaves the layers that need them unbuilt: the browser decodes, draws and sounds.
find_program(NODE node REQUIRED)

# nlohmann-json is a header-only Debian package; only its own folder is given to the compiler,
# so nothing else of the host's include folder can slip into the web build.
find_path(NLOHMANN_JSON_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY ${NLOHMANN_JSON_DIR}/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/web/include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/web/include)
# The page runs no thread of its own (Platform::HasThreads), so it links no thread library: its
# memory stays a plain one, which needs no cross-origin isolation.
add_library(Threads::Threads INTERFACE IMPORTED)

# The program is optimised for size (its compile and its link): on a phone's network every
# 18 KB of it is a tenth of a second before the first frame, and the browser compiles each
# function the first time it runs, at a cost that grows with its size. The generator alone keeps
# the optimisation for speed (web/CMakeLists.txt): a day's board is made while the player waits.
string(REGEX REPLACE "-O[0-9s]" "-Os" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
# Optimised across the layers as one program (link-time optimisation, with the library's own
# link-time copies): what a layer calls of another is inlined or dropped where it pays, 9 KB less
# to download after compression and a tenth fewer functions for the browser to compile at start.
add_compile_options(-flto)
add_link_options(-flto)

# The game catches the errors of bad tables and saves: WebAssembly's own exceptions. (The
# project's warnings hold here as everywhere.) Clang 14's library has its coroutines in
# std::experimental only (see runtime/routines/coroutine.h), which it warns about on every
# coroutine.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine
  # What the library lacks of <charconv> for floating point (see the file).
  "SHELL:-include ${PROJECT_SOURCE_DIR}/web/compat/charconv_floats.h"
  # Two warnings clang gives on code that GCC builds clean: clang 14's library marks
  # std::filesystem::u8path deprecated in C++20 (only its own deprecations are turned off here),
  # and typeid of an object reached through a smart pointer's operator* counts as a side effect.
  -D_LIBCPP_DISABLE_DEPRECATION_WARNINGS -Wno-potentially-evaluated-expression)
