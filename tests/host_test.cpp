// The stand-in host.
#include "host/host.hpp"

#include <cstdlib>
#include <gtest/gtest.h>

namespace uint16_rgba::host {
namespace {

// Gives the message of the exception that call throws, or an empty string if it returns. What is
// not a std::exception passes through and fails the test.
template <class Call> std::string error_of(Call call) {
  try {
    call();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "";
}

TEST(Host, NamesWhatIsMissing) {
  EXPECT_PRED_FORMAT2(testing::IsSubstring, "cannot load the module: ./absent.so",
                      error_of([] { const Module absent("./absent.so"); }));
  // This library does load, so the message must come from the search for the table.
  EXPECT_EQ(error_of([] { return Module("libm.so.6").tables(Build::SSE3); }),
            "libm.so.6 has no table __FunctionTable_SSE3");
}

TEST(Host, RefusesSizesThatADescriptorCannotHold) {
  EXPECT_THROW(describe(nullptr, {0, 1, 1}), std::invalid_argument);
  EXPECT_THROW(describe(nullptr, {1, (1 << 24) + 1, 1}), std::invalid_argument);
}

// The runs on emulated processors say what to expect: a build's name, or the error.
TEST(Host, PicksTheBuildForTheProcessor) {
  const char* const expected = std::getenv("EXPECTED_CHOICE");
  if (expected == nullptr) GTEST_SKIP() << "only an emulated processor's features are known";
  std::string chosen;
  const std::string error = error_of([&] { chosen = name_of(best_build()); });
  // One of the two is empty: the name if best_build throws, the error if it does not.
  EXPECT_EQ(chosen + error, expected);
}

} // namespace
} // namespace uint16_rgba::host
