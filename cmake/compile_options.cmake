# Compile options every target of the project shares: C++17 and a clean -Wall -Wextra build.
add_library(rasterkit_compile_options INTERFACE)
target_compile_features(rasterkit_compile_options INTERFACE cxx_std_17)
target_compile_options(rasterkit_compile_options INTERFACE -Wall -Wextra $<$<BOOL:${RASTERKIT_WERROR}>:-Werror>)
