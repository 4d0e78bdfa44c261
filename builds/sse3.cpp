// Compiles the shared tables as the sse3 build, named SSE3.
#define BUILD sse3
#define BUILD_NAME "SSE3"

#include "tables/tables.hpp"
