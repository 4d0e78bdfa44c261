// Pins the 64-bit register contract. The caller is written in assembly and takes slots by number:
// a compiled caller would agree with any mistake that the compiler made in the module.
#include "tests/support/harness.hpp"

#include <cstring>
#include <numeric>

#ifdef __x86_64__

namespace uint16_rgba::test {

// Loaded before the call; `vector` and `rax` are stored after it.
struct Machine {
  std::array<std::array<float, 8>, 8> vector; // ymm0 to ymm7, of which SSE uses the low halves
  std::array<float, 32> stack;                // the stack argument area
  std::uintptr_t rdi, rsi, rdx, rcx, r8, r9, rax;
};
// The assembly uses these offsets as plain numbers: 8 vectors of 32 bytes, then 128 bytes of
// stack, then six registers from 384 on, which puts rax at 432. Any change to the struct must be
// made there too.
static_assert(offsetof(Machine, stack) == 256 && offsetof(Machine, rax) == 432);

extern "C" void call_with_xmm(Machine*, void* entry);
extern "C" void call_with_ymm(Machine*, void* entry);

// rbx keeps the Machine across the call, since the callee must preserve it, and r11 holds the
// entry because rdi and rsi are about to be overwritten. The 128 bytes are copied to an aligned
// rsp, where the callee expects its stack arguments. `rep movsb` consumes rdi, rsi and rcx, so the
// argument registers are loaded after it. Only vectors 0 to 3 are stored back. As rsp was
// realigned, rbx is restored relative to rbp.
__asm__(R"(
.macro caller bank, move, leave_bank
  .pushsection .text
call_with_\bank:
  push %rbp
  mov  %rsp, %rbp
  push %rbx
  mov  %rdi, %rbx
  mov  %rsi, %r11
  sub  $128, %rsp
  and  $-32, %rsp
  lea  256(%rbx), %rsi
  mov  %rsp, %rdi
  mov  $128, %ecx
  rep movsb
  .irp n, 0, 1, 2, 3, 4, 5, 6, 7
    \move 32 * \n(%rbx), %\bank\n
  .endr
  mov  384(%rbx), %rdi
  mov  392(%rbx), %rsi
  mov  400(%rbx), %rdx
  mov  408(%rbx), %rcx
  mov  416(%rbx), %r8
  mov  424(%rbx), %r9
  mov  432(%rbx), %rax
  call *%r11
  mov  %rax, 432(%rbx)
  .irp n, 0, 1, 2, 3
    \move %\bank\n, 32 * \n(%rbx)
  .endr
  \leave_bank
  mov  -8(%rbp), %rbx
  leave
  ret
  .popsection
.endm
caller xmm, movups, nop
caller ymm, vmovups, vzeroupper
)");

namespace {

using Floats = std::vector<float>;

std::uintptr_t address(const void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }

// Channel c of pixel n of the 8 x 2 x 2 image holds 4n + c. So do the values here, for `count`
// pixels from `first` on.
Floats channels(Layout layout, int first, int count) {
  // Channel 1 of pixel 2 among four lies at 4 * 2 + 1 = 9 by element, and at 1 * 4 + 2 = 6
  // transposed.
  Floats values(4 * std::size_t(count));
  for (int k = 0; k < count; ++k)
    for (int c = 0; c < 4; ++c)
      values[layout == Layout::element ? 4 * k + c : c * count + k] = float(4 * (first + k) + c);
  return values;
}

class Registers : public EachBuild {
protected:
  Registers() { reset(); }

  // All that a call does not set is junk, the unused halves of the vector registers included.
  void reset() {
    std::memset(&machine, 0xFF, sizeof machine);
    machine.rdi = address(&image);
    // Refilled because the writes, and a result buffer laid over the pixels, change them.
    std::iota(pixels.begin(), pixels.end(), 0);
  }

  void set(int n, const void* from, std::size_t bytes) {
    std::memcpy(machine.vector.at(n).data(), from, bytes);
  }
  // Copies 16 bytes, so the value must be at least that large.
  template <class Vector> void set(int n, Vector value) { set(n, &value, 16); }

  void set_wide(int n, const float* from) {
    // Without 256-bit registers a wide argument is passed on the stack, 32 bytes apiece: number 1
    // starts at float 8.
    std::memcpy(avx ? machine.vector.at(n).data() : &machine.stack.at(8 * std::size_t(n)), from,
                32);
  }

  void set_stack_slot(int n, const void* pointer) {
    // A slot has 8 bytes, the room of two floats.
    std::memcpy(&machine.stack.at(2 * std::size_t(n)), &pointer, 8);
  }

  void call(Layout layout, int element_slot, int transposed_slot) {
    // Treats each table as an array of function pointers. The same function has a different number
    // in each table, hence the two slots.
    void* const entry = layout == Layout::element
                            ? reinterpret_cast<void* const*>(&subject.element)[element_slot]
                            : reinterpret_cast<void* const*>(&subject.transposed)[transposed_slot];
    (avx ? call_with_ymm : call_with_xmm)(&machine, entry);
  }

  [[nodiscard]] Floats returned(int count) const {
    const int width = avx ? 8 : 4;
    Floats values(count);
    // Float 5 is lane 1 of register 1 with SSE, but lane 5 of register 0 with AVX. Registers above
    // 3 still hold what was there before the call.
    for (int i = 0; i < count; ++i) values[i] = machine.vector.at(i / width).at(i % width);
    return values;
  }

  [[nodiscard]] Floats stored(int first, int count) const {
    // at() checks the end too, so first + count must stay below 32.
    return {&pixels.at(4 * std::size_t(first)), &pixels.at(4 * std::size_t(first + count))};
  }

  const bool avx = GetParam() == Build::AVX10;
  alignas(32) std::array<std::uint16_t, 128> pixels{};
  const ImageDescriptor image = host::describe(pixels.data(), {8, 2, 2});
  Machine machine{};
};

INSTANTIATE_FOR_EACH_BUILD(Registers);

TEST_P(Registers, OnePixel) {
  set(0, Float4{3.5F, 1.5F});
  call(Layout::transposed, 0, 512);
  // Column 3 of row 1 is pixel 8 + 3 = 11.
  EXPECT_EQ(returned(4), channels(Layout::element, 11, 1));

  reset();
  set(0, Float4{0, 1, 2, 3});
  set(1, Int4{3, 1, 1});
  call(Layout::transposed, 0, 2562);
  // Column 3, row 1, slice 1 is pixel 16 + 8 + 3 = 27.
  EXPECT_EQ(stored(27, 1), channels(Layout::element, 0, 1));
}

TEST_P(Registers, FourWorkItems) {
  for (const Layout layout : both_layouts)
    for (const int slice : {0, 1}) {
      reset();
      set(0, Float4{2.5F, 3.5F, 4.5F, 5.5F});
      set(1, Float4{} + 1.5F);
      if (slice == 1) set(2, Float4{} + 1.5F);
      call(layout, slice == 1 ? 256 : 0, slice == 1 ? 1536 : 768);
      // Columns 2 to 5 of row 1 start at pixel 10, and a slice adds 16.
      EXPECT_EQ(returned(16), channels(layout, 16 * slice + 10, 4)) << text(layout);
    }
}

// The result buffer lies on the very pixels that are read.
TEST_P(Registers, EightWorkItems) {
  for (const Layout layout : both_layouts) {
    reset();
    machine.rdi = address(pixels.data());
    machine.rsi = address(&image);
    set_wide(0, Floats{0, 1, 2, 3, 4, 5, 6, 7}.data());
    set_wide(1, Floats(8, 1).data());
    call(layout, 770, 5897);
    Floats result(32);
    // The 32 floats cover 128 bytes, which are pixels 0 to 15, while the call reads 8 to 15. The
    // result is right only if all of them are loaded before the first store reaches them.
    std::memcpy(result.data(), pixels.data(), 128);
    EXPECT_EQ(result, channels(layout, 8, 8)) << text(layout);
    // The calling convention returns the address of the result buffer in rax.
    EXPECT_EQ(machine.rax, address(pixels.data()));
  }
}

TEST_P(Registers, FourAndEightPixelWrites) {
  for (const Layout layout : both_layouts) {
    reset();
    const Floats four = channels(layout, 100, 4);
    for (int n = 0; n < 4; ++n) set(n, &four[4 * std::size_t(n)], 16);
    set(4, Int4{2, 1});
    call(layout, 512, 2561);
    EXPECT_EQ(stored(10, 4), channels(Layout::element, 100, 4)) << text(layout);

    reset();
    // By element, pixels k and k + 4 share a wide vector, so the consecutive order does not fit:
    // pixel 5 starts at 1 * 8 + 1 * 4 = 12.
    Floats eight = channels(layout, 100, 8);
    if (layout == Layout::element)
      for (int k = 0; k < 8; ++k)
        for (int c = 0; c < 4; ++c) eight[k % 4 * 8 + k / 4 * 4 + c] = float(400 + 4 * k + c);
    // With SSE these go to the stack, which leaves vector 0 free for the coordinate.
    for (int n = 0; n < 4; ++n) set_wide(n, &eight[8 * std::size_t(n)]);
    set(avx ? 4 : 0, Int4{0, 1});
    call(layout, 1026, 6153);
    EXPECT_EQ(stored(8, 8), channels(Layout::element, 100, 8)) << text(layout);
  }
}

TEST_P(Registers, BatchedReads) {
  for (const Layout layout : both_layouts) {
    reset();
    Floats out(16);
    machine.rsi = 0xBAD0BAD0FFFFFFFE; // `first` is -2, and only esi counts
    machine.rdx = 4;
    machine.rcx = address(out.data()), machine.r8 = address(&out[4]), machine.r9 = address(&out[8]);
    // The image, `first`, the count and three pointers use up the six integer registers, so the
    // fourth pointer goes on the stack.
    set_stack_slot(0, &out[12]);
    set(0, Float4{4.5F, 1.5F});
    set(1, Float4{1, 0});
    call(layout, 513 + 18, 2563 + 18);
    // Position -2 moves x from 4.5 to 2.5, so row 1 is read from column 2, pixel 10.
    EXPECT_EQ(out, channels(layout, 10, 4)) << text(layout);
    // An int result defines only the low half of rax. It was all ones before the call, so 0 must
    // have been written.
    EXPECT_EQ(std::int32_t(machine.rax), 0);
  }
}

TEST_P(Registers, BatchedWrites) {
  for (const Layout layout : both_layouts) {
    reset();
    const Floats source = channels(layout, 100, 4);
    // Column 2, row 1 and four pixels, hence pixels 10 to 13 below.
    machine.rsi = 2, machine.rdx = 1, machine.rcx = 4;
    machine.r8 = address(source.data()), machine.r9 = address(&source[4]);
    set_stack_slot(0, &source[8]);
    set_stack_slot(1, &source[12]);
    call(layout, 769, 2819);
    EXPECT_EQ(stored(10, 4), channels(Layout::element, 100, 4)) << text(layout);
    EXPECT_EQ(std::int32_t(machine.rax), 1);
  }
}

} // namespace
} // namespace uint16_rgba::test

#endif
