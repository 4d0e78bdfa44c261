// Compiles the shared tables as the sse41 build, named SSE41.
#define BUILD sse41
#define BUILD_NAME "SSE41"

#include "tables/tables.hpp"
