# Compile options every target of the project shares: C++17 and a clean -Wall -Wextra build.
add_library(rasterkit_options INTERFACE)
target_compile_features(rasterkit_options INTERFACE cxx_std_17)
target_compile_options(rasterkit_options INTERFACE -Wall -Wextra $<$<BOOL:${RASTERKIT_WERROR}>:-Werror>)
