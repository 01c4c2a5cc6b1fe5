# Settings that hold for everything we compile.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE})
endif()

# Rankings hinge on ties, so no target may fuse a multiplication with an addition.
add_compile_options(-ffp-contract=off -fno-math-errno)
add_compile_options(-Wall -Wextra -Wshadow -Wconversion -Wno-sign-conversion -Wold-style-cast -Wmissing-declarations
                    -Wno-missing-field-initializers -Wno-psabi $<$<BOOL:${ZO_WERROR}>:-Werror>)

if(ZO_SANITIZE)
  set(sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
  add_compile_options(${sanitizers} -fno-omit-frame-pointer)
  add_link_options(${sanitizers})
  # Most overruns would stay inside a large record, where only a checked index can see them.
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()

if(ZO_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
