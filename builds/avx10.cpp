// Compiles the shared tables as the avx10 build, named AVX10.
#define BUILD avx10
#define BUILD_NAME "AVX10"

#include "tables/tables.hpp"
